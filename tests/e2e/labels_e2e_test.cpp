// Labels, covers and multi-column listings in a real terminal, on the sample
// catalogue (made from the sample floppy images) with the shipped printer
// definitions: to disk files, to the screen, and as PostScript through a printer
// command into a file that Ghostscript renders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// Drives the listing menu by keystrokes and judges what comes out: plain text line by line, covers
// by what is left on the screen, PostScript by rendering it. Each test starts the program in its
// own folder, then answers one question at a time, and each answer waits for the text of the next
// question before more keys are sent. The order of the calls is therefore the order of the
// program's questions. Output files are read only once the menu is back and the screen has
// settled.
std::string source(const std::string& name) {
    return std::string(TV_SOURCE_DIR) + "/" + name;
}

// Starts on copies of the sample configuration and catalogue, in the listing menu.
void start(TallyvolRun& run, const std::string& definition, SessionOptions options = {},
           const std::string& configuration = "SAMPLE.CNF") {
    // The program is given bare file names, so the copies must be in the run's folder before it
    // starts. The printer definition is not copied: TVLPRINT names it in the source tree.
    test::write_bytes(run.dir.file("SAMPLE.CNF"), test::read_bytes(source("samples/SAMPLE.CNF")));
    test::write_bytes(run.dir.file("SAMPLE.DIR"), test::read_bytes(source("samples/SAMPLE.DIR")));
    options.env["TVLPRINT"] = source("samples/" + definition);
    run.start({configuration, "SAMPLE.DIR"}, options);
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    run.s().keys("p");
    ASSERT_TRUE(run.s().wait_for("File/volume listing Menu")) << run.s().screen();
}

// Types the keys without Enter, which suits menus that act on a single key. It returns void
// because ASSERT_TRUE needs that, and a failed wait ends only this helper.
void step(TallyvolRun& run, const std::string& keys, const std::string& then) {
    run.s().type(keys);
    ASSERT_TRUE(run.s().wait_for(then)) << run.s().screen();
}

// Sends Enter alone, so it accepts the answer on offer or ends one typed just before.
void enter(TallyvolRun& run, const std::string& then) {
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for(then)) << run.s().screen();
}

// Answers the destination question with a disk file with headers.
void to_file(TallyvolRun& run, const std::string& name) {
    step(run, "d", "Enter disk file name:");
    run.s().type(name);
    // Stops with the headers question still open; the caller's next enter() answers it.
    enter(run, "Do you want headers in disk file? (Y/N)");
}

TEST(Labels, PlainLabelsOfTheSampleDisksToAFile) {
    TallyvolRun run;
    start(run, "PLAIN.DEF");
    step(run, "e", "Enter/edit printer configuration file name, TAB popup:");
    enter(run, "Configured for Plain text printer, code page 437");
    step(run, "l", "Enter list of selection options");
    enter(run, "Output to Printer, Screen or Disk (P/S/D)?");
    to_file(run, "labels.txt");
    enter(run, "Do you want to print an alignment record?");
    step(run, "n", "File/volume listing Menu");
    run.s().settle();
    // Two labels of 36 across, 40 apart; sizes and dates as mdir shows them on the
    // images, the largest files first.
    auto across = [](const std::string& a, const std::string& b) {
        // The second label starts at column 40: the 28 characters of "ARCHIVES     730K, 707K
        // free" get 12 blanks after them. The first text must not be longer than 40, or the
        // subtraction wraps around. With no second text nothing is padded.
        return b.empty() ? a : a + std::string(40 - a.size(), ' ') + b;
    };
    const std::string id = "Catalogued by TALLYVOL";
    const std::vector<std::string> expected = {
        across("ARCHIVES     730K, 707K free", "BLANK        160K, 159K free"),
        across("5/ 6/94  40 files,  2 subdirs", "5/ 6/94  1 files"),
        "",
        across("SECTORS  LBR     1664   2/ 4/93", "HELLO    TXT       25   2/ 3/93"),
        "GRAY256  GIF     1571   2/ 4/93",
        across("COLOR256 GIF     1541   2/ 4/93", id),
        "",
        id,
        "",
        across("LETTERS      160K, 141K free", "UTILITIES    362K, 266K free"),
        across("5/ 6/94  5 files,  2 subdirs", "5/ 6/94  9 files,  3 subdirs"),
        "",
        across("REPORT   DOC    15360   1/28/93", "COMMAND  COM    47845   4/ 9/91"),
        across("OFFER    TXT       44   1/11/93", "ZAP      EXE    22016  12/ 1/92"),
        across("MOTHER   TXT       40  12/24/92", "LIST     COM     9432  11/30/92"),
        "",
        across(id, id),
        "",
    };
    EXPECT_EQ(test::printed_lines(test::read_bytes(run.dir.file("labels.txt"))), expected);
}

// A configuration of the built-in settings in the run's folder.
void default_configuration(TallyvolRun& run, const std::string& name, bool postscript) {
    // The settings belong to the test process and reach the program only through the file written
    // here. Defaults come first, so nothing set by an earlier test gets into it.
    test::use_headless();
    apply_setting_defaults();
    settings().use_postscript = settings().disk_output_postscript = postscript;
    write_default_configuration(run.dir.file(name));
}

TEST(Labels, CoversOnTheScreenAndFourColumnsToAFile) {
    TallyvolRun run;
    // Must come before start(), which launches the program with this file name.
    default_configuration(run, "PLAIN.CNF", false);
    start(run, "PLAIN.DEF", {}, "PLAIN.CNF");
    step(run, "c", "Enter/edit printer configuration file name, TAB popup:");
    enter(run, "How many columns for disk covers:");
    enter(run, "Output to Printer, Screen or Disk (P/S/D)?");
    step(run, "s", "Enter list of selection options");
    enter(run, "Enter/edit sort options");
    enter(run, "Hit any key to return to menu...");
    // The last cover's end, drawn with the code page's box characters.
    std::string screen = run.s().screen();
    // The corners and the bottom edge show that the cover was finished, and the bar before the
    // file name shows its left side.
    EXPECT_NE(screen.find("\u2514"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2500\u2500\u2500\u2500\u2518"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2502 DESCRIPT ION      77"), std::string::npos) << screen;
    step(run, " ", "File/volume listing Menu");

    step(run, "m", "How many columns for multi-column listing:");
    // Typed without a wait, since the next question comes only after Enter.
    run.s().type("4");
    enter(run, "Output to Printer, Screen or Disk (P/S/D)?");
    to_file(run, "columns.txt");
    enter(run, "Enter/edit list of desired options");
    enter(run, "Enter/edit sort options");
    // Sorts by disk first (3), then by name (1).
    run.s().type("3,1");
    enter(run, "How many blank lines do you want when first sort key changes?");
    enter(run, "File/volume listing Menu");
    run.s().settle();
    const std::string text = test::read_bytes(run.dir.file("columns.txt"));
    std::vector<std::string> pages;
    // Splits the text at form feeds. For "a\fb" the pages are "a" and "b": the last search finds
    // none, ff becomes 3, and start becomes 4, past the end. Even an empty text gives one page, so
    // pages[0] exists.
    for (size_t start = 0, ff = 0; start <= text.size(); start = ff + 1) {
        ff = text.find('\f', start);
        if (ff == std::string::npos) ff = text.size();
        pages.push_back(text.substr(start, ff - start));
    }
    // Every page as long as the paper allows: the headings count against it.
    for (const std::string& page : pages)
        EXPECT_EQ(test::printed_lines(page).size(), test::printed_lines(pages[0]).size());
    std::vector<std::string> first = test::printed_lines(pages[0]);
    ASSERT_GT(first.size(), 6u);
    EXPECT_EQ(first[3].find("SAMPLE.DIR File Listing"), 0u) << first[3];
    EXPECT_EQ(first[3].size(), 78u);  // "page" and its number end at tw = 20 x 4 - 2
    // Columns are 20 wide, so the headings of the first, second and fourth start at 0, 20 and 60.
    EXPECT_EQ(first[4].substr(0, 14), "  File name   ");
    EXPECT_EQ(first[4].substr(20, 11), "  File name");
    EXPECT_EQ(first[4].substr(60, 11), "  File name");
    for (const std::string& line : test::printed_lines(text)) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(text.find("COMMAND  COM"), std::string::npos);
}

TEST(Labels, PostscriptCoversThroughAPrinterCommandRender) {
    TallyvolRun run;
    // Sets PostScript for the printer and for disk files alike; the labels below go to a disk
    // file.
    default_configuration(run, "PS.CNF", true);
    SessionOptions options;
    // The leading bar makes the rest a command that receives the printer output. Its relative file
    // name ends up in the run's folder, where it is read back below.
    options.env["TVLPRN_PRN"] = "|cat > covers.ps";
    start(run, "POSTSCR.DEF", options, "PS.CNF");
    step(run, "c", "Enter/edit printer configuration file name, TAB popup:");
    enter(run, "How many columns for disk covers:");
    enter(run, "Output to Printer, Screen or Disk (P/S/D)?");
    step(run, "p", "Enter list of selection options");
    enter(run, "Enter/edit sort options");
    enter(run, "How many blank lines do you want when first sort key changes?");
    enter(run, "Ready printer");
    step(run, " ", "File/volume listing Menu");
    // The printer configuration was already chosen for the covers in this run, so the labels go
    // straight to the selection question.
    step(run, "l", "Enter list of selection options");
    enter(run, "Output to Printer, Screen or Disk (P/S/D)?");
    to_file(run, "labels.ps");
    enter(run, "Do you want to print an alignment record?");
    step(run, "n", "File/volume listing Menu");
    run.s().settle();
    for (const char* name : {"covers.ps", "labels.ps"}) {
        const std::string ps = test::read_bytes(run.dir.file(name));
        // (A printer first gets the carriage return that finds it offline.)
        ASSERT_EQ(ps.substr(ps[0] == '\r' ? 1 : 0, 1), "\x04") << name;
        // Ctrl-D ends a PostScript job, hence one at each end. An empty file has already failed
        // the check above, so back() has a character to read.
        EXPECT_EQ(ps.back(), '\x04') << name;
        std::string out;
        // The %d makes Ghostscript write one image per page, such as covers.ps-1.png, and 2>&1
        // brings its error messages into the text collected below.
        FILE* p =
            popen(("gs -q -dBATCH -dNOPAUSE -dSAFER -r50 -sDEVICE=png16m -sOutputFile=" +
                   run.dir.file(std::string(name) + "-%d.png") + " " + run.dir.file(name) + " 2>&1")
                      .c_str(),
                  "r");
        ASSERT_TRUE(p);
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The pipe has been read to its end by now, so Ghostscript cannot block on a full one; 0
        // means it exited normally with status 0.
        EXPECT_EQ(pclose(p), 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        // One page per cover: the four sample disks.
        if (std::string(name) == "covers.ps") {
            // Pages are numbered from 1, so the fourth image exists only if at least four pages
            // were rendered.
            EXPECT_TRUE(test::exists(run.dir.file("covers.ps-4.png")));
        }
    }
}

}  // namespace
}  // namespace tv::e2e
