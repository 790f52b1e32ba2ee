// Multi-column listings and disk covers: the column geometry, entries poured
// into columns and pages, the cover frame and heading, the page advance, and the
// answers that stop the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "output/analyses/analyses.h"
#include "output/columns/multi_column.h"
#include "output/printer/printer_definition.h"
#include "output_fixture.h"
#include "platform/file.h"
#include "platform/host.h"

namespace tv {
namespace {

// Texts side by side in columns of the given width plus two blanks.
std::string across(int cw, std::initializer_list<std::string> cells) {
    std::string line;
    size_t column = 0;
    for (const std::string& c : cells) {
        line.resize(static_cast<size_t>(cw + 2) * column++, ' ');
        line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

TEST(ColumnGeometry, WidthsOnAnEightyColumnLine) {
    const struct {
        int line_width, columns, cw, tw;
    } cases[] = {
        {80, 2, 39, 80}, {80, 5, 14, 78}, {80, 6, 11, 76}, {80, 1, 80, 80}, {34, 2, 16, 34},
    };
    for (const auto& c : cases) {
        ColumnGeometry g = column_geometry(c.line_width, c.columns);
        EXPECT_EQ(g.cw, c.cw) << c.columns;
        EXPECT_EQ(g.tw, c.tw) << c.columns;
    }
}

class ColumnsTest : public test::OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        Settings& s = settings();
        s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
        s.show_volume = s.show_subdir = s.show_archive = 0;
        s.show_comment = s.show_category = 1;
        s.texts_on_new_line = 1;  // a comment or category is a line of its own
        s.wrap_indent = 2;
        PrinterDefinition& d = printer_definition();
        d.columns_init = "<init>";
        d.cover_init = "<cover>";
        d.deinit = "<deinit>";
        d.cover_margin = 2;
        d.cover_width = 40;
        d.cover_length = 12;
        d.cover_page_advance = "<advance>";
        d.box_side = "|";
        d.box_top = "-";
        d.box_upper_left = "/";
        d.box_upper_right = "\\";
        d.box_lower_left = "\\";
        d.box_lower_right = "/";
        d.loaded = true;
    }
    // Disk ONE (its .ID entry commented) with A, C (a comment) and B (a category
    // and a comment): entries of 1, 2 and 3 lines; disk TWO with D and E.
    static void two_disks() {
        test::make_tables(50, 10, 10);
        int one = test::add_test_disk("ONE");
        test::add_test_file(one, 0, "", "ID", 0, 0, 0, "First disk");
        test::add_test_file(one, 0, "A", "TXT");
        test::add_test_file(one, 0, "C", "TXT", 0, 0, 0, "see C");
        test::add_test_file(one, 0, "B", "TXT", 0, 0, 0, "see B", "cat B");
        disk_at(0).files = 3;
        int two = test::add_test_disk("TWO", dos_date(1992, 12, 24), 362496, 20480);
        test::add_test_file(two, 0, "D", "TXT");
        test::add_test_file(two, 0, "E", "TXT");
        disk_at(1).files = 2;
        disk_at(1).subdirs = 1;
    }
    // Runs a mode to a disk file with headers: the column count, then the answers
    // of the selection and sort; the file's lines.
    std::vector<std::string> run(int mode, const std::string& columns, const std::string& answers) {
        const std::string name = dir.file("COLUMNS.TXT");
        platform::remove_file(name);
        term->type(columns + "\rd" + name + "\r\r" + answers);
        print_columns(mode);
        EXPECT_EQ(term->keys_left(), 0u) << shown();
        return test::printed_lines(test::read_bytes(name));
    }
    test::TempDir dir;
};

TEST_F(ColumnsTest, AnEntryMovesWholeToTheNextColumn) {
    two_disks();
    // Six lines a page: the heading, the column headings and four rows.
    settings().paper_length = 3 + 6 + 8;
    std::vector<std::string> lines = run(kColumnListing, "2", "\r\r");
    const std::string heading =
        std::string("TALLYVOL.DIR File Listing  1/ 1/93").append(38, ' ') + "page   ";
    const std::string columns = across(39, {"  File name", "  File name"});
    const std::vector<std::string> expected = {
        "<init>",
        "",
        "",  // the top margin
        heading + "1",
        columns,
        // C of two lines does not fit below ONE's .ID entry and A: it goes whole to
        // the second column; B of three lines goes on to the next page.
        across(39, {"ONE", "C        TXT"}),
        across(39, {"  First disk", "  see C"}),
        "A        TXT",
        "",
        "\f",
        "",
        "",
        heading + "2",
        columns,
        across(39, {"B        TXT", "E        TXT"}),
        "  cat B",
        "  see B",
        "D        TXT",
        "<deinit>",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(column_count_default(), 2);
}

TEST_F(ColumnsTest, CoversFramedWithThreeOrFiveHeadingLines) {
    two_disks();
    std::vector<std::string> lines = run(kDiskCovers, "2", "\r1\r\r");
    const std::string top = "  /" + std::string(36, '-') + "\\";
    const std::string bottom = "  \\" + std::string(36, '-') + "/";
    auto framed = [](const std::string& text) {
        std::string line = "  | " + text;
        line.resize(2 + 1 + 1 + 35, ' ');
        return line + "|";
    };
    const std::vector<std::string> expected = {
        "<cover>" + top,
        framed("ONE          1457K,  1K free"),
        framed("3/ 1/93  3 files"),
        framed(""),
        framed("First disk"),
        framed(""),
        // Sorted by disk and name; ten lines inside the frame, five below the heading.
        framed(across(16, {"A        TXT", "C        TXT"})),
        framed(across(16, {"B        TXT", "  see C"})),
        framed("  cat B"),
        framed("  see B"),
        framed(""),
        bottom,
        "<advance>" + top,
        framed("TWO          362K,  20K free"),
        framed("12/24/92  2 files,  1 subdirs"),
        framed(""),
        framed("D        TXT"),
        framed("E        TXT"),
        framed(""),
        framed(""),
        framed(""),
        framed(""),
        framed(""),
        bottom,
        "<advance><deinit>",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ColumnsTest, CoversOnTheScreenAndThePrinterPause) {
    two_disks();
    PrinterDefinition& d = printer_definition();
    d.cover_page_advance.clear();
    term->type("2\rs\r1\r ");
    print_columns(kDiskCovers);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_NE(shown().find("  /" + std::string(36, '-') + "\\"), std::string::npos);
    EXPECT_NE(shown().find("| TWO          362K,  20K free"), std::string::npos);
    EXPECT_NE(shown().find("Hit any key to return to menu..."), std::string::npos);
    EXPECT_EQ(shown().find("Ready printer"), std::string::npos);

    // On a printer, an empty page advance pauses before every cover.
    test::TempDir printer;
    platform::set_env("TVLPRN_PRN", printer.file("PRN"));
    term->clear_stream();
    term->type("2\rp\r\r\r   ");
    print_columns(kDiskCovers);
    EXPECT_EQ(term->keys_left(), 0u) << shown();
    size_t pauses = 0;
    for (size_t at = shown().find("Ready printer"); at != std::string::npos;
         at = shown().find("Ready printer", at + 1))
        ++pauses;
    EXPECT_EQ(pauses, 3u);  // before the output, and before each of the two covers
    const std::string out = test::read_bytes(printer.file("PRN"));
    EXPECT_NE(out.find("| ONE"), std::string::npos);
    EXPECT_NE(out.find("| TWO"), std::string::npos);
    platform::set_env("TVLPRN_PRN", "");
}

TEST_F(ColumnsTest, ColumnCountsAndEntriesTallerThanAColumn) {
    two_disks();
    settings().paper_length = 3 + 4 + 8;  // two rows below the headings
    // A count below 1 is unreadable: the default stays, so two columns.
    std::vector<std::string> lines = run(kColumnListing, "0", "\r\r");
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5], across(39, {"ONE", "A        TXT"}));
    EXPECT_EQ(lines[6], "  First disk");
    EXPECT_EQ(column_count_default(), 2);
    // One column: B's three lines are cut to the two rows of its empty column.
    lines = run(kColumnListing, "1", "\r\r");
    EXPECT_EQ(column_count_default(), 1);
    std::vector<std::string> rows;
    for (const std::string& l : lines)
        if (l.size() > 1 && l[0] != 'T' && l.find("File name") == std::string::npos)
            rows.push_back(l);
    const std::vector<std::string> expected = {
        "<init>",       "ONE",     "  First disk", "A        TXT", "C        TXT", "  see C",
        "B        TXT", "  cat B", "D        TXT", "E        TXT", "<deinit>",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ColumnsTest, BlankLinesWhereTheDiskChanges) {
    two_disks();
    settings().paper_length = 3 + 14 + 8;  // twelve rows below the headings
    // Sorted by disk and name: the default of one blank line at each new disk.
    std::vector<std::string> lines = run(kColumnListing, "1", "\r3,1\r\r");
    const std::vector<std::string> rows(lines.begin() + 5, lines.end());
    const std::vector<std::string> expected = {
        "ONE",      "  First disk", "A        TXT", "B        TXT",
        "  cat B",  "  see B",      "C        TXT", "  see C",
        "",         "D        TXT", "E        TXT", "",
        "<deinit>",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ColumnsTest, DuplicateFilesInColumns) {
    two_disks();
    test::add_test_file(1, 0, "A", "TXT");  // the same A.TXT on disk TWO
    // Every file, then the two matching questions answered Yes, then blank lines.
    std::vector<std::string> lines = run(kColumnsDuplicates, "2", "\r\r\r\r");
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[3].find("TALLYVOL.DIR Duplicate Files"), 0u) << lines[3];
    EXPECT_EQ(lines[5], "A        TXT");
    EXPECT_EQ(lines[6], "A        TXT");
    EXPECT_EQ(lines[7], "");
}

TEST_F(ColumnsTest, UniqueFilesInColumns) {
    two_disks();
    test::add_test_file(1, 0, "A", "TXT");  // A.TXT on both disks: not unique
    std::vector<std::string> lines = run(kColumnsUnique, "2", "\r\r\r\r");
    ASSERT_GT(lines.size(), 5u);
    EXPECT_NE(lines[3].find("Unique Files"), std::string::npos) << lines[3];
    auto listed = [&](const std::string& entry) {
        return std::find(lines.begin() + 5, lines.end(), entry) != lines.end();
    };
    EXPECT_FALSE(listed("A        TXT"));
    for (const char* entry : {"B        TXT", "C        TXT", "D        TXT", "E        TXT"})
        EXPECT_TRUE(listed(entry)) << entry;
}

// "MulTi-column dup/unique/no backup": the key chooses the analysis the columns
// list; any other key asks nothing more.
TEST_F(ColumnsTest, TheAnalysisQuestionChoosesTheListing) {
    const struct {
        const char* key;
        const char* answers;  // after the column count and the destination
        const char* title;
        std::vector<std::string> entries;
    } cases[] = {
        {"d", "\r\r\r\r", " Duplicate Files", {"A        TXT", "A        TXT"}},
        {"u",
         "\r\r\r\r",
         " Unique Files",
         {"B        TXT", "C        TXT", "D        TXT", "E        TXT"}},
        // ONE's A.TXT has its copy on TWO; B and C have none.
        {"b",
         "one\r\r",
         " Files on ONE         without current backups",
         {"B        TXT", "C        TXT"}},
    };
    const std::string name = dir.file("ANALYSIS.TXT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        two_disks();
        test::add_test_file(1, 0, "A", "TXT");  // the same A.TXT on disk TWO
        settings().show_comment = settings().show_category = 0;
        platform::remove_file(name);
        term->type(std::string(c.key) + "1\rd" + name + "\r\r" + c.answers);
        choose_multicolumn_analysis();
        EXPECT_EQ(term->keys_left(), 0u) << shown();
        const std::vector<std::string> lines = test::printed_lines(test::read_bytes(name));
        ASSERT_GT(lines.size(), 5u);
        EXPECT_NE(lines[3].find(std::string("TALLYVOL.DIR") + c.title), std::string::npos)
            << lines[3];
        std::vector<std::string> entries;
        for (size_t i = 5; i < lines.size(); ++i)
            if (lines[i].size() > 1 && lines[i][0] != '<') entries.push_back(lines[i]);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, c.entries);
    }
    platform::remove_file(name);
    term->clear_stream();
    term->type("x");
    choose_multicolumn_analysis();
    EXPECT_EQ(term->keys_left(), 0u) << shown();
    EXPECT_EQ(shown().find("olumns"), std::string::npos) << shown();
    EXPECT_FALSE(platform::file_exists(name));
}

TEST_F(ColumnsTest, CoverTextsWiderThanTheFrameAreCut) {
    two_disks();
    replace_text(file_at(0).comment, std::string(70, 'c').c_str());
    printer_definition().cover_width = 30;  // tw = 24: the heading lines are wider
    std::vector<std::string> lines = run(kDiskCovers, "1", "\r1\r\r");
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  | ONE          1457K,  1K  |");
    EXPECT_EQ(lines[4], "  | " + std::string(24, 'c') + " |");
    // The right side stays in its place on every line inside the frame.
    for (const std::string& line : lines)
        if (line.find("| ") != std::string::npos) {
            EXPECT_EQ(line.size(), 30u) << line;
        }
}

TEST_F(ColumnsTest, RefusalsPrintNothing) {
    two_disks();
    const std::string name = dir.file("NARROW.TXT");
    term->type("6\rd" + name + "\r\r ");
    print_columns(kColumnListing);
    EXPECT_NE(shown().find("Columns too narrow"), std::string::npos);
    EXPECT_EQ(test::read_bytes(name), "");
    EXPECT_EQ(term->keys_left(), 0u);
    // Esc at the column count, at the destination, at the selection.
    for (const std::string keys : {"\x1b", "2\r\x1b", "2\rs\x1b"}) {
        term->type(keys);
        print_columns(kDiskCovers);
        EXPECT_EQ(term->keys_left(), 0u) << keys;
    }
    EXPECT_EQ(column_count_default(), 2);
}

}  // namespace
}  // namespace tv
