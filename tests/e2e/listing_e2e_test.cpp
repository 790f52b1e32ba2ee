// The file listings in a real terminal: "^F quick find" and "Zippy text search"
// on the screen, "Select/sort/Print" to a disk file, to an export file read back
// by a CSV reader, and to a printer that is a command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/host.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// A configuration and a database of two disks in the run's folder, as MY.CNF
// and MY.DIR; the configuration's printer is LPT1.
void write_files(TallyvolRun& run) {
    // The listing tests' expected rows come from these records, so a change here changes those
    // texts too. The printer port is set after the defaults and before the configuration is
    // written, because the program under test learns of it through MY.CNF.
    test::use_headless();
    apply_setting_defaults();
    settings().printer_port = 1;
    write_default_configuration(run.dir.file("MY.CNF"));
    test::make_tables(50, 10, 5);
    int floppy = test::add_test_disk("FLOPPY");
    test::add_test_file(floppy, 0, "", "ID", 0, 0, 0, "Disk of documents");
    test::add_test_file(floppy, 0, "README", "TXT", 1234, dos_date(1993, 3, 3), dos_time(14, 5, 30),
                        "Read me, first");
    int docs = test::add_test_subdir(floppy, "\\DOCS");
    // GUIDE has a category and no comment, where README.TXT has a comment and no category, so a
    // search or an export that mixes up the two fields shows. The quotes in this text and the
    // comma in README's comment are there for the CSV test.
    test::add_test_file(floppy, docs, "GUIDE", "DOC", 300, dos_date(1992, 12, 24),
                        dos_time(8, 0, 0), nullptr, "Manual \"two\"");
    // No date is given, so PACK.ZIP takes the fixture's default, which the listings show as 3/
    // 3/93 14:05:30. Its index then serves as the parent of the next README.TXT, which makes that
    // record a member of the archive: it is listed with \DOCS and PACK.ZIP.
    int zip = test::add_test_file(floppy, docs, "PACK", "ZIP", 5000);
    test::add_test_file(floppy, zip, "README", "TXT", 100, dos_date(1993, 1, 1), 0, nullptr,
                        nullptr, true);
    int work = test::add_test_disk("WORK");
    test::add_test_file(work, 0, "NOTES", "TXT", 10, dos_date(1993, 3, 4), 0, "work notes");
    auto f = platform::open_file(run.dir.file("MY.DIR"), platform::OpenMode::Write);
    // The chain stops at the first failure, so nothing is written to a file that did not open.
    // ASSERT_TRUE returns from the function it stands in, which is why the helpers that use it
    // return void.
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
}

void start(TallyvolRun& run, SessionOptions options = {}) {
    // The files must be on disk before the program starts, since it is to load them. Waiting for
    // the main menu keeps a test's first keys from arriving too early.
    write_files(run);
    run.start({"MY", "="}, options);
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
}

// Opens "Select/sort/Print" from the main menu and takes every file unsorted.
void select_sort_print(TallyvolRun& run) {
    // Enter on the empty option list goes straight on to the sort options, with no "Filespec:"
    // prompt, so the disk's .ID record stays in as well. The helper stops at the output question,
    // and the caller types the letter that answers it.
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("Enter/edit list of desired options")) << run.s().screen();
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Enter/edit sort options")) << run.s().screen();
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Output to Printer, Screen, Disk or Export (P/S/D/E)?"))
        << run.s().screen();
}

// The heading of the listings: the database name, the title and today's date.
std::string heading() {
    // The numbers are padded with blanks, not zeros: 3 March 1993 gives "  3/ 3/93". The text is
    // thus 28 characters long on any date, 19 for the name and title and 9 for the date.
    platform::LocalDate d = platform::today();
    char text[64];
    std::snprintf(text, sizeof text, "MY.DIR File Listing%3d/%2d/%2d", d.month, d.day,
                  d.year % 100);
    return text;
}

// Runs a shell command and returns what it wrote to standard output. The exit status is dropped,
// and a pipe that cannot be opened gives an empty text, just like a command that prints nothing.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        // fread returns a byte count and append takes it, so zero bytes in the output are kept and
        // the buffer needs no terminator.
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        pclose(p);
    }
    return text;
}

TEST(Listing, QuickFindShowsTheMatchingFilesOnTheScreen) {
    TallyvolRun run;
    start(run);
    run.s().keys("C-f");
    ASSERT_TRUE(run.s().wait_for("Filespec:")) << run.s().screen();
    run.s().type("readme.txt");
    run.s().keys("Enter");
    // The second Enter leaves the next filespec empty, which ends the list.
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Hit any key to return to menu...")) << run.s().screen();
    std::vector<std::string> rows = run.s().rows();
    // On the screen the heading row is 79 columns wide: 28 of heading, 43 blanks and the 8 of
    // "page   1". The disk file's row is one wider, with 44 blanks.
    EXPECT_EQ(rows[0], heading() + std::string(79 - 8 - heading().size(), ' ') + "page   1")
        << run.s().screen();
    // The pattern finds README.TXT twice, on the disk itself and inside PACK.ZIP. The empty row
    // after them shows that no other file was taken.
    EXPECT_EQ(rows[2],
              "README   TXT    1234   3/ 3/93  14:05:30  FLOPPY       Root  Read me, first");
    EXPECT_EQ(rows[3], "README   TXT     100   1/ 1/93   0:00:00  FLOPPY       \\DOCS  PACK.ZIP");
    EXPECT_EQ(rows[4], "");
    run.s().keys("Space");
    EXPECT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
}

TEST(Listing, ZippyTextSearchLooksInCommentsAndCategories) {
    TallyvolRun run;
    start(run);
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().keys("z");
    ASSERT_TRUE(run.s().wait_for("Search string:")) << run.s().screen();
    run.s().type("manual");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Search string:")) << run.s().screen();
    // The two strings are alternatives: GUIDE has just "manual" and NOTES just "notes", and both
    // must be listed. Typing "manual" to find "Manual" also shows that case does not matter.
    run.s().type("notes");
    run.s().keys("Enter");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Hit any key to return to menu...")) << run.s().screen();
    std::string screen = run.s().screen();
    EXPECT_NE(screen.find(
                  "GUIDE    DOC     300  12/24/92   8:00:00  FLOPPY       \\DOCS  Manual \"two\""),
              std::string::npos)
        << screen;
    EXPECT_NE(
        screen.find("NOTES    TXT      10   3/ 4/93   0:00:00  WORK         Root  work notes"),
        std::string::npos);
    // Neither README record has one of the strings in its texts, so the name must not be on the
    // screen at all.
    EXPECT_EQ(screen.find("README"), std::string::npos);
}

TEST(Listing, SelectSortPrintToADiskFile) {
    TallyvolRun run;
    start(run);
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("Enter/edit list of desired options")) << run.s().screen();
    run.s().type("0,-1");  // (a text starting with '-' would read as a tmux flag)
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Filespec:")) << run.s().screen();
    // With the options typed above, this pattern leaves files out: the expected text has every
    // record but the .ID one. The second Enter ends the list of patterns.
    run.s().type("*.id");
    run.s().keys("Enter");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Enter/edit sort options")) << run.s().screen();
    // The expected text shows the order this gives: FLOPPY before WORK with a blank line between
    // them, names descending within a disk, and of the two READMEs the one with 100 bytes and the
    // earlier date first.
    run.s().type("3,-1,6");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("(P/S/D/E)?")) << run.s().screen();
    run.s().type("d");
    ASSERT_TRUE(run.s().wait_for("Enter disk file name:")) << run.s().screen();
    run.s().type("list.txt");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("Do you want headers in disk file? (Y/N)")) << run.s().screen();
    // Enter accepts the offered answer here and at the next question. The expected text depends on
    // both: it has the headers, and three blank lines above the first.
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("How many blank lines do you want")) << run.s().screen();
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().settle();
    // The file is read once the menu is back, when the listing has been written out.
    std::string text = test::read_bytes(run.dir.file("list.txt"));
    std::string header = heading() + std::string(80 - 8 - heading().size(), ' ') + "page   1\r\n";
    std::string expected =
        "\r\n\r\n\r\n" + header +
        "  File name     Size     Last updated     Disk volume Subdirectory\r\n"
        "README   TXT     100   1/ 1/93   0:00:00  FLOPPY       \\DOCS  PACK.ZIP\r\n"
        "README   TXT    1234   3/ 3/93  14:05:30  FLOPPY       Root  Read me, first\r\n"
        "PACK     ZIP    5000   3/ 3/93  14:05:30  FLOPPY       \\DOCS\r\n"
        "GUIDE    DOC     300  12/24/92   8:00:00  FLOPPY       \\DOCS  Manual \"two\"\r\n"
        "\r\n"
        "NOTES    TXT      10   3/ 4/93   0:00:00  WORK         Root  work notes\r\n"
        "\f";
    // Compared in two parts, so a failure tells the page top from the rows. The first takes 7
    // bytes more than the header: 6 for the three leading line ends and 1 for the first blank of
    // the column titles. The second runs from the titles to the closing form feed.
    EXPECT_EQ(text.substr(0, 7 + header.size()), expected.substr(0, 7 + header.size()));
    EXPECT_EQ(text.substr(text.find("  File name")), expected.substr(expected.find("  File name")));
}

TEST(Listing, ExportReadBackByACsvReader) {
    if (std::system("python3 -c 'import csv' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 is not installed";
    TallyvolRun run;
    start(run);
    select_sort_print(run);
    run.s().type("e");
    ASSERT_TRUE(run.s().wait_for("field separator")) << run.s().screen();
    run.s().type(",");
    ASSERT_TRUE(run.s().wait_for("Put quotes around all strings?")) << run.s().screen();
    // Even with quoting of all strings declined, a field that holds the separator or a quote has
    // to be quoted, or the reader would split "Read me, first" in two.
    run.s().type("n");
    ASSERT_TRUE(run.s().wait_for("Enter disk file name:")) << run.s().screen();
    run.s().type("export.csv");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().settle();
    // Joining the fields with '|' makes their borders visible. newline='' leaves the line ends to
    // the csv module.
    std::string rows = output(
        "python3 -c \"import csv,sys\n"
        "for r in csv.reader(open(sys.argv[1], newline='')): print('|'.join(r))\" " +
        shell_quote(run.dir.file("export.csv")));
    // Each row has 14 fields: name, extension, size, three for the date, three for the time,
    // volume, folder, archive, category and comment. The .ID record leaves size, date and time
    // empty, and the volume is padded to 11 characters. Rows stand in database order, as no sort
    // was asked for.
    EXPECT_EQ(rows,
              "|.ID||||||||FLOPPY     |Root|||Disk of documents\n"
              "README|TXT|1234|3|3|93|14|5|30|FLOPPY     |Root|||Read me, first\n"
              "GUIDE|DOC|300|12|24|92|8|0|0|FLOPPY     |\\DOCS||Manual \"two\"|\n"
              "PACK|ZIP|5000|3|3|93|14|5|30|FLOPPY     |\\DOCS|||\n"
              "README|TXT|100|1|1|93|0|0|0|FLOPPY     |\\DOCS|PACK.ZIP||\n"
              "NOTES|TXT|10|3|4|93|0|0|0|WORK       |Root|||work notes\n");
}

TEST(Listing, PrintingToACommand) {
    TallyvolRun run;
    SessionOptions options;
    // A value that starts with '|' makes the printer a command. The variable is the one for LPT1,
    // the port that write_files put in the configuration.
    options.env["TVLPRN_LPT1"] = "|cat > printed.prn";
    start(run, options);
    select_sort_print(run);
    run.s().type("p");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    run.s().settle();
    std::string text = test::read_bytes(run.dir.file("printed.prn"));
    // Position 0 means that nothing may come before the carriage return and the three blank lines.
    EXPECT_EQ(text.find("\r\r\n\r\n\r\nMY.DIR File Listing"), 0u) << text;
    EXPECT_NE(
        text.find(
            "\r\nNOTES    TXT      10   3/ 4/93   0:00:00  WORK         Root  work notes\r\n\f"),
        std::string::npos);

    // A printer command that is not there is an offline printer.
    TallyvolRun offline;
    options.env["TVLPRN_LPT1"] = "|no-such-printer-command-tallyvol";
    start(offline, options);
    select_sort_print(offline);
    offline.s().type("p");
    EXPECT_TRUE(
        offline.s().wait_for("Can't write, check for disk write protection or printer offline"))
        << offline.s().screen();
}

// A printer command that never reads would hold the program for the whole stall
// timeout (30 s): Esc or Ctrl-C gives it up at once as an offline printer, and the
// command is ended with what it started.
TEST(Listing, AStalledPrinterIsGivenUpWithEscOrCtrlC) {
    for (const char* key : {"Escape", "C-c"}) {
        SCOPED_TRACE(key);
        TallyvolRun run;
        SessionOptions options;
        // Names this run's sleep among all processes, other test runs' included.
        const std::string marker = "1000." + std::to_string(::getpid());
        // The "; true" gives the shell something to do after the sleep, so it has to start sleep
        // as a child and not turn into it. Ending the shell alone would then leave the sleep
        // running, which the pgrep below would find.
        options.env["TVLPRN_LPT1"] = "|sleep " + marker + "; true";
        start(run, options);
        select_sort_print(run);
        run.s().type("p");
        // The message must not be there before the key is sent, or the wait below would prove
        // nothing about the key.
        ASSERT_EQ(run.s().screen().find("printer offline"), std::string::npos);
        ::usleep(300 * 1000);
        run.s().keys(key);
        // The limit of 3000 ms is far below the 30 s stall timeout, so a message seen in time must
        // come from the key.
        EXPECT_TRUE(run.s().wait_for(
            "Can't write, check for disk write protection or printer offline", 3000))
            << run.s().screen();
        // The '^' keeps the pattern from matching the shells whose command lines merely contain
        // the sleep command. No output means that no such process is left.
        EXPECT_EQ(output("pgrep -f '^sleep " + marker + "'"), "");
        run.s().keys("Space");
        EXPECT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
    }
}

}  // namespace
}  // namespace tv::e2e
