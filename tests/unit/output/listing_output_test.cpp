// Listings end to end on the headless console: to disk files (pages, headings,
// blank lines, margins), to the screen with its pager, to exports and printers,
// and the ways an output fails.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu_engine.h"
#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "core/program.h"
#include "output/listing/listing.h"
#include "output/output.h"
#include "output/selection/selection_criteria.h"
#include "output_fixture.h"
#include "platform/printer.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::OutputTest;

// A closing CR LF adds no empty line at the end, so the size equals the number of terminated
// lines. A form feed is not a separator here: it stays in front of the text that follows it.
std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // An unterminated tail still counts as a line, and empty input gives no lines at all.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Changes ASCII letters only. The tests type a path in capitals and read the file back under its
// original spelling, so they depend on the program matching the two.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

class ListingTest : public OutputTest {
  protected:
    // A catalogue of n files on one disk; with long set, each has a comment
    // that fills three lines of an 80-column listing of name and comment.
    static void many_files(int n, bool long_comments) {
        // Replaces the sample tables of the fixture, so F000 is file 0 and the numbering starts
        // afresh on each call.
        test::make_tables(300, 10, 5);
        int d = test::add_test_disk("MANY");
        std::string comment;
        // 200 characters. The name and extension take 14 columns, which leaves room for 13 words
        // on the first line; 16 go on the second and the last 11 on the third.
        for (int i = 0; i < 40; ++i) comment += "word ";
        for (int i = 0; i < n; ++i) {
            // Eight characters and the terminating null; "F%03d" gives four characters for any
            // number below 1000.
            char name[9];
            std::snprintf(name, sizeof name, "F%03d", i);
            test::add_test_file(d, 0, name, "TXT", 10, dos_date(1993, 3, 3), 0,
                                long_comments ? comment.c_str() : nullptr);
        }
        Settings& s = settings();
        // With these columns off, an entry is just the name padded to nine columns, the extension
        // and the comment, so the tests can compare whole lines.
        s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
        s.show_volume = s.show_subdir = s.show_archive = s.show_category = 0;
        s.show_comment = 1;
    }
    // Runs "Select/sort/Print" of every file to a disk file: the sort keys typed,
    // then the answers after the file name; the file's bytes.
    std::string list_to_file(const std::string& sort_keys, const std::string& answers) {
        std::string name = dir.file("LIST.TXT");
        // The first Enter leaves the selection options without a criterion, the next one ends the
        // sort keys, and "d" chooses the disk. All answers are queued before the listing runs, so
        // their order must follow the prompts exactly.
        term->type("\r" + sort_keys + "\r" + "d" + upper(name) + "\r" + answers);
        list_files(kSelectSortPrint);
        // A key left over, in the terminal or in the keyboard buffer, means that a prompt was
        // skipped or that the listing stopped early. EXPECT is needed because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(keyboard_state().count, 0);
        return test::read_bytes(name);
    }
    test::TempDir dir;
};

TEST_F(ListingTest, PagesOf55LinesWithFormFeeds) {
    many_files(40, true);
    std::string out = list_to_file("", "\r");
    // A bare LF would raise the first count but not the second.
    EXPECT_EQ(count_of(out, "\n"), count_of(out, "\r\n"));  // every line ends in CR LF
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t ff = out.find('\f'); ff != std::string::npos; ff = out.find('\f', start)) {
        pages.push_back(out.substr(start, ff - start));
        start = ff + 1;
    }
    EXPECT_EQ(start, out.size());  // the output ends with a form feed
    ASSERT_EQ(pages.size(), 3u);
    // 3 top-margin lines, the heading, the column headings and 17 entries of 3
    // lines: an 18th would end on line 56.
    EXPECT_EQ(split_lines(pages[0]).size(), 3u + 2 + 51);
    EXPECT_EQ(split_lines(pages[1]).size(), 3u + 2 + 51);
    // Two pages of 17 entries leave 6 of the 40, which is 18 lines.
    EXPECT_EQ(split_lines(pages[2]).size(), 3u + 2 + 18);
    std::vector<std::string> first = split_lines(pages[0]);
    // The 34 characters of title and date, 38 blanks and 8 characters of page number fill exactly
    // 80 columns.
    EXPECT_EQ(first[3],
              std::string("TALLYVOL.DIR File Listing  1/ 1/93").append(38, ' ') + "page   1");
    EXPECT_EQ(first[4], "  File name ");
    EXPECT_EQ(first[5].substr(0, 18), "F000     TXT  word");
    EXPECT_EQ(first[6].substr(0, 4), "word");
    EXPECT_EQ(split_lines(pages[1])[5].substr(0, 4), "F017");
    for (const std::string& line : split_lines(out)) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(ListingTest, PagesFilledWithBlankLinesWithoutFormFeeds) {
    many_files(40, true);
    settings().use_form_feeds = 0;
    std::vector<std::string> lines = split_lines(list_to_file("", "\r"));
    std::vector<size_t> headings;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(" File Listing ") != std::string::npos) headings.push_back(i);
    // The first heading follows three margin lines, and each later one comes a full sheet further
    // on: 3 + 66 = 69, 69 + 66 = 135.
    EXPECT_EQ(headings, (std::vector<size_t>{3, 69, 135}));  // 66 lines a page
    // 135 lines come before the last heading, then the two heading lines and 6 entries of 3 lines.
    // The last page is not filled up with blank lines.
    EXPECT_EQ(lines.size(), 135u + 2 + 18);
    // The first page's text ends at index 55. Blank lines fill the sheet up to index 65, and 66 to
    // 68 are the top margin of the next page.
    for (size_t i = 56; i < 69; ++i) EXPECT_EQ(lines[i], "");
}

// Answering "n" to the headers question drops the paging as well: no form feeds, margins or
// headings, just 40 entries of 3 lines.
TEST_F(ListingTest, WithoutHeadersOnlyTheEntries) {
    many_files(40, true);
    std::string out = list_to_file("", "n");
    EXPECT_EQ(out.find('\f'), std::string::npos);
    std::vector<std::string> lines = split_lines(out);
    ASSERT_EQ(lines.size(), 120u);
    EXPECT_EQ(lines[0].substr(0, 18), "F000     TXT  word");
    EXPECT_EQ(lines[3].substr(0, 4), "F001");
}

TEST_F(ListingTest, ALeftMarginWhenTheUserWantsIt) {
    many_files(2, false);
    settings().left_margin = 5;
    settings().wrap_indent = 2;
    // The 70 characters fit on one line even after 5 columns of margin and 2 of wrap indent, so
    // the comment takes a single line of its own.
    replace_text(file_at(0).comment, std::string(70, 'c').c_str());
    settings().texts_on_new_line = 1;
    std::vector<std::string> lines = split_lines(list_to_file("", "\r\r"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[3].substr(0, 17), "     TALLYVOL.DIR");
    // The margin is taken out of the line width, not added to it: the heading still ends at column
    // 80.
    EXPECT_EQ(lines[3].size(), 80u);
    EXPECT_EQ(lines[4], "       File name ");
    EXPECT_EQ(lines[5], "     F000     TXT");
    EXPECT_EQ(lines[6], "       " + std::string(70, 'c'));
    EXPECT_EQ(lines[7], "     F001     TXT");
    lines = split_lines(list_to_file("", "y\rn"));  // overwrite; "left margin allowance": No
    EXPECT_EQ(lines[5], "F000     TXT");
}

TEST_F(ListingTest, ABlankLineAtEachChangeOfTheFirstKeyButNotAfterAHeading) {
    Settings& s = settings();
    s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
    s.show_subdir = s.show_archive = s.show_category = s.show_comment = 0;
    s.use_form_feeds = 0;
    // Sort key 3 groups the entries by disk. The two Enters after the file name accept the
    // defaults for the headers and for the number of blank lines.
    std::vector<std::string> lines = split_lines(list_to_file("3", "\r\r"));
    EXPECT_NE(shown().find("How many blank lines do you want when first sort key changes? "),
              std::string::npos);
    // Heading lines 3 and 4, then FLOPPY's 11 files, a blank, FLOPPY2's 7, a blank, WORK's 2.
    ASSERT_EQ(lines.size(), 5u + 11 + 1 + 7 + 1 + 2);
    EXPECT_EQ(lines[5 + 11], "");
    EXPECT_NE(lines[5 + 12].find("FLOPPY2"), std::string::npos);
    EXPECT_EQ(lines[5 + 11 + 1 + 7], "");
    // A page that ends where the disk changes: the next page starts without one.
    s.paper_length = 3 + 2 + 11 + 8;
    // The paper now holds exactly the 11 entries of FLOPPY, so the change of disk falls on the
    // page break. The "y" agrees to overwrite the file of the first run.
    lines = split_lines(list_to_file("3", "y\r\r"));
    // The search starts after the first page's margin and headings, so it finds the heading of the
    // second page.
    auto heading = std::find_if(lines.begin() + 5, lines.end(), [](const std::string& l) {
        return l.find(" File Listing ") != std::string::npos;
    });
    ASSERT_NE(heading, lines.end());
    // Two lines below the page heading comes the first entry; a blank line for the change of disk
    // would stand here instead.
    EXPECT_NE((heading + 2)->find("FLOPPY2"), std::string::npos);
}

TEST_F(ListingTest, AnEntryTallerThanAPageIsCutToTheLinesLeft) {
    many_files(3, false);
    Settings& s = settings();
    s.paper_length = 8;
    s.top_margin = 1;
    s.bottom_margin = 1;  // 6 lines: the headings and 4 more
    // Set well above the 4 lines available, so that the page and not the wrap limit cuts the
    // entry. The 1000 characters of comment would need more than 12 lines.
    s.max_wrapped_lines = 20;
    std::string comment;
    for (int i = 0; i < 200; ++i) comment += "long ";
    replace_text(file_at(1).comment, comment.c_str());
    std::string out = list_to_file("", "\r");
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t ff = out.find('\f'); ff != std::string::npos; ff = out.find('\f', start)) {
        pages.push_back(out.substr(start, ff - start));
        start = ff + 1;
    }
    // The tall entry does not fit below F000, so it starts a page of its own and fills it, which
    // pushes F002 to a third.
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> tall = split_lines(pages[1]);
    ASSERT_EQ(tall.size(), 1u + 2 + 4);
    EXPECT_EQ(tall[3].substr(0, 4), "F001");
    EXPECT_EQ(split_lines(pages[2])[3], "F002     TXT");
}

TEST_F(ListingTest, MarginsLargerThanThePaperStillGiveAListing) {
    // 5 lines of paper less 3 and 8 lines of margins: a page of one line, which
    // takes each entry cut to that line.
    many_files(3, true);
    Settings& s = settings();
    s.paper_length = 5;
    s.use_form_feeds = 0;
    std::vector<std::string> lines = split_lines(list_to_file("", "\r"));
    std::vector<std::string> entries;
    // Only the first line of an entry contains "TXT"; neither the headings nor the wrapped comment
    // text do.
    for (const std::string& line : lines)
        if (line.find("TXT") != std::string::npos) entries.push_back(line.substr(0, 4));
    EXPECT_EQ(entries, (std::vector<std::string>{"F000", "F001", "F002"}));
    EXPECT_EQ(lines.size(), 3u * (3 + 2 + 1));  // each page: margin, headings, one line
}

TEST_F(ListingTest, TheHeadingKeepsTwoDigitYearsAfter1999) {
    many_files(1, false);
    // The year counts from 1900, so 126 must be printed as 26 and not as three digits.
    program().year = 126;  // 2026
    program().month = 12;
    program().day = 20;
    std::vector<std::string> lines = split_lines(list_to_file("", "\r"));
    EXPECT_EQ(lines[3].substr(0, 34), "TALLYVOL.DIR File Listing 12/20/26");
    settings().date_style = 3;
    update_date_style();
    // LIST.TXT exists from the first run, hence the extra "y" before the answer about headers.
    lines = split_lines(list_to_file("", "y\r"));
    EXPECT_EQ(lines[3].substr(0, 35), "TALLYVOL.DIR File Listing 20-Dec-26");
}

TEST_F(ListingTest, ExportRecordsWithoutHeadings) {
    std::string name = dir.file("EXPORT.CSV");
    Settings& s = settings();
    s.show_time = s.show_volume = s.show_subdir = s.show_archive = s.show_category = 0;
    // Option 1 with the mask *.DAT, an Enter to end the options, another for the sort keys, then
    // export with a comma as separator and "n" for no quotes.
    term->type("1\r*.DAT\r\r\re,n" + upper(name) + "\r");
    list_files(kSelectSortPrint);
    // The date is written as three fields, and a separator follows every field including the last
    // one before CR LF.
    EXPECT_EQ(test::read_bytes(name), "BIG,DAT,10000001,3,3,93,\r\nEXACT,DAT,10000000,3,3,93,\r\n");
    EXPECT_EQ(shown().find("How many blank lines"), std::string::npos);
}

TEST_F(ListingTest, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees) {
    std::string name = dir.file("OLD.TXT");
    test::write_bytes(name, "keep");
    term->type("\r\rd" + upper(name) + "\rn");
    // The "n" refuses the overwrite, and Esc leaves without naming another file.
    term->push_key(key::kEsc);
    list_files(kSelectSortPrint);
    EXPECT_NE(shown().find(" already exists, OK to overwrite it (Y/N)? "), std::string::npos);
    EXPECT_EQ(test::read_bytes(name), "keep");
    term->type("\r\rd" + upper(name) + "\ry\r");
    list_files(kSelectSortPrint);
    EXPECT_NE(test::read_bytes(name).find("README"), std::string::npos);
}

TEST_F(ListingTest, DestinationKeysThatAreNotOfferedAskAgain) {
    term->type("xe");
    term->push_key(key::kEsc);
    EXPECT_EQ(choose_output(false, false, false), 1);
    // Asked once at the start and once more after each refused key: "x" is no choice at all, and
    // "e" is not offered with these flags. Esc then cancels, which returns 1.
    EXPECT_EQ(count_of(shown(), "Output to Printer, Screen or Disk (P/S/D)? "), 3u);
    term->type("e");
    term->push_key(key::kEsc);
    EXPECT_EQ(choose_output(false, true, true), 1);  // Esc at the separator
    term->type("s");
    EXPECT_EQ(choose_output(false, true, true), 0);
    // With the last two flags set, the screen gets 24 lines of 79 columns, leaving the 25th row
    // for the prompt. With them clear, the same key gives the 55-line page.
    EXPECT_EQ(output_target().page_length, 24);
    EXPECT_EQ(output_target().line_width, 79);
    term->type("s");
    EXPECT_EQ(choose_output(false, false, false), 0);
    EXPECT_EQ(output_target().page_length, 55);
}

TEST_F(ListingTest, OutputThatCannotBeWrittenIsReported) {
    // Opening a FIFO for writing normally blocks until a reader appears, so the program has to
    // refuse it without waiting in such an open.
    ASSERT_EQ(mkfifo(dir.file("FIFO.TXT").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string file, answers, message, reason;
    } cases[] = {
        // A device or a FIFO is never written as a listing file.
        {"a directory that does not exist", dir.file("NO/SUCH/LIST.TXT"), "\r",
         "Unable to open " + dir.file("NO/SUCH/LIST.TXT") + " for output",
         "No such file or directory"},
        {"a device", "/DEV/FULL", "\r", "Unable to open /DEV/FULL for output",
         "not a regular file"},
        {"a FIFO", upper(dir.file("FIFO.TXT")), "\r",
         "Unable to open " + upper(dir.file("FIFO.TXT")) + " for output", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the output of the previous case, so a message found below belongs to this one.
        term->clear_stream();
        term->type("\r\rd" + c.file + "\r" + c.answers + " ");
        list_files(kSelectSortPrint);
        // The message itself, then the host's reason on a line of its own.
        const size_t at = shown().find(c.message);
        // Must stop the test on failure, because the next search starts from this position.
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(shown().find(c.reason, at + c.message.size()), std::string::npos);
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

TEST_F(ListingTest, AFullDiskKeepsWhatWasWritten) {
    many_files(100, true);
    std::string name = dir.file("FULL.TXT");
    {
        // The failure applies only within this block. A hundred entries with 200-character
        // comments far exceed 3000 bytes, so the disk fills up in the middle of the listing.
        test::DiskFullAfter full(3000);
        term->type("\r\rd" + upper(name) + "\r\r ");
        list_files(kSelectSortPrint);
    }
    EXPECT_NE(shown().find("Output error (full disk?)"), std::string::npos);
    std::string kept = test::read_bytes(name);
    // The file is neither removed nor cut back to a whole line: every byte that fitted is kept.
    EXPECT_EQ(kept.size(), 3000u);
    EXPECT_EQ(kept.find("\r\n\r\n\r\nTALLYVOL.DIR File Listing"), 0u);
    EXPECT_EQ(term->keys_left(), 0u);
}

TEST_F(ListingTest, TheMenuActionNeedsFilesAndSetsTheIdEntryRule) {
    term->type("\r");
    term->push_key(key::kEsc);  // at the sort keys
    do_action(MenuAction::ListFiles, kSelectSortPrint);
    EXPECT_FALSE(selection_criteria().exclude_id_entries);
    EXPECT_NE(shown().find("Enter/edit sort options"), std::string::npos);
    term->clear_stream();
    term->push_key(key::kEsc);  // at the option list
    do_action(MenuAction::ListFiles, kDuplicateFiles);
    EXPECT_TRUE(selection_criteria().exclude_id_entries);
    EXPECT_NE(shown().find("Available selection options"), std::string::npos);
    // Leaves the catalogue without files. No key is queued, because the action reports this before
    // it gets to the option list.
    test::make_tables(10, 5, 5);
    term->clear_stream();
    do_action(MenuAction::ListFiles, kFindFile);
    EXPECT_NE(shown().find("No files in database"), std::string::npos);
    EXPECT_EQ(shown().find("Available selection options"), std::string::npos);
}

// Directs LPT1 through the environment for as long as the object lives, so it must outlive the
// list_files call. A value starting with "|" is a command that receives the output. The destructor
// removes the variable and does not restore an earlier value.
class ScopedPrinter {
  public:
    explicit ScopedPrinter(const std::string& value) { setenv("TVLPRN_LPT1", value.c_str(), 1); }
    ~ScopedPrinter() { unsetenv("TVLPRN_LPT1"); }
};

TEST_F(ListingTest, PrintingThroughACommand) {
    settings().printer_port = 1;  // LPT1
    settings().use_form_feeds = 0;
    settings().pause_at_page_breaks = 1;
    std::string name = dir.file("printed.prn");
    // The single quotes keep the shell from splitting the path at a blank.
    ScopedPrinter lpt("|cat > '" + name + "'");
    term->type("\r\rp ");  // the key answers "Ready printer"
    list_files(kSelectSortPrint);
    // Read straight after list_files, so the listing must have waited for the command to finish.
    std::string out = test::read_bytes(name);
    EXPECT_EQ(out.find("\r\r\n\r\n\r\nTALLYVOL.DIR File Listing"),
              0u);  // the offline check's CR first
    EXPECT_NE(
        out.find("README   TXT    1234   3/ 3/93  14:05:30  FLOPPY       Root  Read me first\r\n"),
        std::string::npos);
    EXPECT_NE(shown().find("Ready printer"), std::string::npos);
    EXPECT_EQ(term->keys_left(), 0u);
}

// A command that takes nothing fails the check made before printing, whereas one that stops
// reading later gives an output error. The last part covers port 0, PRN, with no command set for
// it and no spooler to be found.
TEST_F(ListingTest, AnOfflineOrFailingPrinterIsReported) {
    settings().printer_port = 1;
    struct Case {
        const char* name;
        std::string command, message;
    } cases[] = {
        {"switched off", "|exit 0",
         "Can't write, check for disk write protection or printer offline"},
        {"no such command", "|no-such-printer-command-tallyvol",
         "Can't write, check for disk write protection or printer offline"},
        {"dying midway", "|head -c 100 >/dev/null", "Output error (full disk?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Output must go on long after "head" has taken its 100 bytes, so that a later write meets
        // the closed pipe.
        many_files(200, true);
        ScopedPrinter lpt(c.command);
        term->clear_stream();
        term->type("\r\rp ");
        list_files(kSelectSortPrint);
        EXPECT_NE(shown().find(c.message), std::string::npos);
        EXPECT_EQ(term->keys_left(), 0u);
    }
    unsetenv("TVLPRN_PRN");
    settings().printer_port = 0;
    // Copied into a string, since the pointer from getenv may not survive the setenv below.
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", dir.path().c_str(), 1);  // no lpr there
    term->clear_stream();
    term->type("\r\rp ");
    list_files(kSelectSortPrint);
    // Restored before the check, so the changed search path does not reach later tests.
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(shown().find("Unable to open PRN for output"), std::string::npos);
}

TEST_F(ListingTest, CtrlCAsksToAbortAndCtrlSPauses) {
    many_files(30, false);
    std::string name = dir.file("ABORT.TXT");
    term->type("\r\rd" + upper(name) + "\r\r");
    // Ctrl-S holds the listing at F000 until "x". The Ctrl-C polled with F001 is answered "n", so
    // F002 is still written; the one polled with F002 is answered "y", so F003 is not.
    term->push_keys({key::ctrl('S'), 'x', key::ctrl('C'), 'n', key::ctrl('C'), 'y'});
    list_files(kSelectSortPrint);
    std::vector<std::string> lines = split_lines(test::read_bytes(name));
    // The pause took the first entry's poll and the key ending it; each Ctrl-C is
    // answered before the entry after the one it came with.
    ASSERT_EQ(lines.size(), 5u + 3);
    EXPECT_EQ(lines[7], "F002     TXT");
    EXPECT_EQ(count_of(shown(), "Abort printing (Y/N)? "), 2u);
    EXPECT_EQ(term->keys_left(), 0u);
}

class ScreenListingTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        // Replaces the terminal that the base set up. The member has to follow, since the tests
        // queue their keys through it.
        term = &test::use_headless(kMethodVga);
        many_files(60, false);
    }
};

TEST_F(ScreenListingTest, PagesForwardAndBack) {
    term->type("\r");
    // Forward to the second and third page, then back to the second. The finding of files asks for
    // no sort keys, so one Enter is enough before paging.
    term->push_keys({key::kPgDn, key::kPgDn, key::kPgUp});
    term->type("q");
    list_files(kFindFile);
    EXPECT_EQ(term->keys_left(), 0u);
    // The second page again: 22 entries to a page of 24 lines.
    EXPECT_EQ(screen_row(0),
              "TALLYVOL.DIR File Listing  1/ 1/93                                     page   2");
    EXPECT_EQ(screen_row(1), "  File name");
    EXPECT_EQ(screen_row(2), "F022     TXT");
    EXPECT_EQ(screen_row(23), "F043     TXT");
    EXPECT_EQ(screen_row(24), "---PgUp/PgDn or Q for menu---");
}

TEST_F(ScreenListingTest, TheEndNamesTheBackKeyAndHomeStartsAgain) {
    settings().invert_page_keys = 1;
    term->type("\r");
    // Inverted: PgUp pages forward, and the prompt names the keys the other way round.
    term->push_keys({key::kPgUp, key::kPgUp});
    term->type("Q");
    list_files(kFindFile);
    EXPECT_EQ(screen_row(24), "---End: PgDn or Q for menu---");
    // Two pages of 22 entries come first, so the third and last one starts with F044.
    EXPECT_EQ(screen_row(2), "F044     TXT");
    term->type("\r");
    // On to the second page, then Home returns to the first, where the prompt offers only the key
    // that pages forward.
    term->push_keys({key::kPgUp, key::kHome});
    term->push_key(key::kEsc);
    list_files(kFindFile);
    EXPECT_EQ(screen_row(2), "F000     TXT");
    EXPECT_EQ(screen_row(24), "---Top: PgUp or Q for menu---");
}

TEST_F(ScreenListingTest, AShortListingWaitsForAKey) {
    // The mask selects the ten files F000 to F009. Below two heading lines they end on row 11, all
    // on one page, so the final prompt replaces the paging one.
    term->type("1\rF00*.*\r\r");
    term->push_key(key::kDown);  // arrows do not end the wait
    term->push_key(' ');
    list_files(kFindFile);
    EXPECT_EQ(screen_row(11), "F009     TXT");
    EXPECT_EQ(screen_row(24), "Hit any key to return to menu...");
    EXPECT_EQ(term->keys_left(), 0u);
}

TEST(PagePrompt, PagingBackStopsAtTheStartOfTheList) {
    test::use_headless(kMethodVga);
    // Paging back looks for the mark of an earlier page; without one, the search has to end at the
    // first entry and not run below index 0.
    uint32_t entries[4] = {0, 1, 2, 3};  // no page marks at all
    for (int start : {0, 1, 4}) {
        int position = start, counter = 6;
        // A fresh terminal for each start, so no key carries over from the round before.
        platform::HeadlessTerminal& t = test::use_headless(kMethodVga);
        t.push_key(key::kPgUp);
        // A start of 4 is one past the last entry, which is why only that round passes true for
        // the end of the list.
        EXPECT_EQ(page_prompt(position, counter, start == 4, entries), 0);
        // One before entry 0, whatever the start, so that stepping forward by one gives the first
        // entry.
        EXPECT_EQ(position, -1);
        EXPECT_EQ(counter, 4);
    }
}

}  // namespace
}  // namespace tv
