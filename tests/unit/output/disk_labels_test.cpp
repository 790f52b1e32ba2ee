// Disk labels printed to disk files: rows of labels across, the layout of each
// label line, the alignment record, the label id, and giving up half way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "output/labels/disk_labels.h"
#include "output/printer/printer_definition.h"
#include "output_fixture.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {
namespace {

// The labels of a row side by side: each column 32 positions from the last
// (width 30, separation 2), trailing blanks removed.
std::string across(std::initializer_list<std::string> labels) {
    std::string line;
    size_t column = 0;
    for (const std::string& l : labels) {
        line.resize(32 * column++, ' ');
        line += l;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

class DiskLabelsTest : public test::OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        test::make_tables(50, 10, 10);
        int alpha = test::add_test_disk("ALPHA");
        test::add_test_file(alpha, 0, "", "ID", 0, 0, 0, "Disk comment");
        int src = test::add_test_subdir(alpha, "\\SRC");
        test::add_test_file(alpha, src, "", "ID", 0, 0, 0, "Src comment");
        test::add_test_file(alpha, src, "MAIN", "C", 5000, dos_date(1993, 2, 10));
        int doc = test::add_test_subdir(alpha, "\\DOC");
        test::add_test_file(alpha, doc, "", "ID", 0, 0, 0, "Doc comment");
        test::add_test_file(alpha, doc, "BIG", "DOC", 90000, dos_date(1992, 12, 24));
        test::add_test_file(alpha, doc, "SMALL", "TXT", 10);
        counts(alpha, 3, 2);
        int beta = test::add_test_disk("BETA");
        test::add_test_file(beta, 0, "ONE", "TXT", 100);
        test::add_test_file(beta, 0, "TWO", "TXT", 200);
        counts(beta, 2, 0);
        int gamma = test::add_test_disk("GAMMA", dos_date(1993, 3, 1), 362496, 20480);
        test::add_test_file(gamma, 0, "G", "EXE", 3000);
        counts(gamma, 1, 0);
        int delta = test::add_test_disk("DELTA");
        test::add_test_file(delta, 0, "", "ID", 0, 0, 0);
        test::add_test_file(delta, 0, "X", "EXE", 3000);
        counts(delta, 1, 0);
        define(30, 3, 2, 8, 9, "Made by TALLYVOL");
    }
    static void counts(int disk, int files, int subdirs) {
        disk_at(static_cast<uint16_t>(disk)).files = static_cast<uint16_t>(files);
        disk_at(static_cast<uint16_t>(disk)).subdirs = static_cast<uint16_t>(subdirs);
    }
    static void define(int width, int columns, int separation, int printable, int length,
                       const char* label_id, int margin = 0) {
        PrinterDefinition& d = printer_definition();
        d.label_width = static_cast<uint8_t>(width);
        d.label_columns = static_cast<uint8_t>(columns);
        d.label_separation = static_cast<uint8_t>(separation);
        d.label_printable_length = static_cast<uint8_t>(printable);
        d.label_length = static_cast<uint8_t>(length);
        d.label_margin = static_cast<uint8_t>(margin);
        d.label_id = label_id;
        d.label_init = "<init>";
        d.deinit = "<deinit>";
        d.loaded = true;
    }
    // Prints the labels of every disk to a file: the answers after the file name
    // (headers, margin, alignment records).
    std::vector<std::string> print(const std::string& answers) {
        const std::string name = dir.file("LABELS.TXT");
        platform::remove_file(name);
        term->type("\rd" + name + "\r" + answers);
        print_labels();
        EXPECT_EQ(term->keys_left(), 0u);
        return test::printed_lines(test::read_bytes(name));
    }
    test::TempDir dir;
};

TEST_F(DiskLabelsTest, RowsOfThreeLabelsWithTheLabelId) {
    std::vector<std::string> lines = print("\rn");
    const std::vector<std::string> expected = {
        "<init>" + across({"ALPHA        1457K, 1K free", "BETA         1457K, 1K free",
                           "DELTA        1457K, 1K free"}),
        across({"3/ 1/93  3 files,  2 subdirs", "3/ 1/93  2 files", "3/ 1/93  1 files"}),
        "",
        across(
            {"Disk comment", "TWO      TXT      200   3/ 3/9", "X        EXE     3000   3/ 3/9"}),
        across({"Doc comment", "ONE      TXT      100   3/ 3/9"}),
        across({"Src comment", "", "Made by TALLYVOL"}),
        across({"", "Made by TALLYVOL"}),
        across({"Made by TALLYVOL"}),
        "",  // length 9: one empty line to the next row
        "GAMMA        362K, 20K free",
        "3/ 1/93  1 files",
        "",
        "G        EXE     3000   3/ 3/9",
        "",
        "Made by TALLYVOL",
        "",
        "",
        "",
        "<deinit>",
    };
    EXPECT_EQ(lines, expected);
    // Rows of 94 characters: three labels of 30 and two separations of 2.
    EXPECT_EQ(lines[3].size(), 94u);
}

TEST_F(DiskLabelsTest, AlignmentRecordsUntilTheAnswerIsNo) {
    define(30, 3, 2, 8, 8, "ID");
    std::vector<std::string> lines = print("\ryyn");
    ASSERT_GE(lines.size(), 16u);
    const std::string file = "Filename Ext   123456  01/01/80";
    const std::vector<std::string> sample = {
        "<init>" + across({"TALLYVOLSMP   360K, 123K free", "TALLYVOLSMP   360K, 123K free",
                           "TALLYVOLSMP   360K, 123K free"}),
        across({"01/01/80  222 files, 2 subdirs", "01/01/80  222 files, 2 subdirs",
                "01/01/80  222 files, 2 subdirs"}),
        "",
        across({"Comment about this disk", "Comment about this disk", "Comment about this disk"}),
        "",
        across({file.substr(0, 30), file.substr(0, 30), file.substr(0, 30)}),
        "",
        across({"ID", "ID", "ID"}),
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)], sample[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(lines[static_cast<size_t>(i + 8)], i == 0 ? sample[0].substr(6) : sample[i]) << i;
    }
    EXPECT_EQ(lines[16].substr(0, 5), "ALPHA");
}

TEST_F(DiskLabelsTest, GeometriesAndTheirLines) {
    const struct {
        int width, columns, separation, printable, length, margin;
        const char* label_id;
        std::string answers;
        std::vector<std::string> lines;  // after the init string, before the deinit
    } cases[] = {
        // One line per label: only disks with an .ID entry, only the volume line.
        {30,
         3,
         2,
         1,
         1,
         3,
         "",
         "\r\rn",
         {"   " + across({"ALPHA        1457K, 1K free", "DELTA        1457K, 1K free"})}},
        // One line per label on a row wider than the buffer's spare 100 bytes:
        // nothing is laid out below that line.
        {100,
         2,
         0,
         1,
         1,
         0,
         "ID",
         "\rn",
         {std::string("ALPHA        1457K, 1K free").append(73, ' ') +
          "DELTA        1457K, 1K free"}},
        // Three .ID comments, one blank line, then the largest files first.
        {36,
         1,
         0,
         12,
         12,
         0,
         "",
         "\rn",
         {"ALPHA        1457K, 1K free", "3/ 1/93  3 files,  2 subdirs", "", "Disk comment",
          "Doc comment", "Src comment", "", "BIG      DOC    90000  12/24/92",
          "MAIN     C       5000   2/10/93", "SMALL    TXT       10   3/ 3/93", "", "",
          "BETA         1457K, 1K free"}},
        // Texts longer than the label are cut; the counts get what the date leaves.
        {10, 1, 0, 3, 3, 0, "", "\rn", {"ALPHA", "3/ 1/93  3", "", "BETA", "3/ 1/93  2"}},
        // Two lines: the volume and the date; the label id finds no line left.
        {30,
         2,
         0,
         2,
         2,
         0,
         "ID",
         "\rn",
         {"ALPHA        1457K, 1K free   BETA         1457K, 1K free",
          "3/ 1/93  3 files,  2 subdirs  3/ 1/93  2 files",
          "DELTA        1457K, 1K free   GAMMA        362K, 20K free"}},
    };
    for (const auto& c : cases) {
        define(c.width, c.columns, c.separation, c.printable, c.length, c.label_id, c.margin);
        std::vector<std::string> lines = print(c.answers);
        ASSERT_GT(lines.size(), c.lines.size()) << c.width;
        lines.front().erase(0, 6);  // "<init>"
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << c.width << " line " << i;
        EXPECT_EQ(lines.back(), "<deinit>");
    }
}

TEST_F(DiskLabelsTest, AbortLeavesTheRowUnprinted) {
    // A key, then Ctrl-C after the first label: the row of three is not printed;
    // the deinit string still is.
    std::vector<std::string> lines = print("\rnx\x03y");
    EXPECT_EQ(lines, std::vector<std::string>{"<init><deinit>"});
    platform::clear_abort();
}

TEST_F(DiskLabelsTest, EscAtEveryQuestionPrintsNothing) {
    const std::string name = dir.file("LABELS.TXT");
    const struct {
        bool loaded;
        std::string keys;
    } cases[] = {
        {false, "\x1b"},    // the definition's name
        {true, "\x1b"},     // the disk selection
        {true, "\r\x1b"},   // the destination
        {true, "\rd\x1b"},  // the file name
    };
    for (const auto& c : cases) {
        printer_definition().loaded = c.loaded;
        printer_definition().file_name = dir.file("NONE.DEF");
        term->type(c.keys);
        print_labels();
        EXPECT_EQ(term->keys_left(), 0u) << c.keys;
        EXPECT_FALSE(test::exists(name)) << c.keys;
    }
}

TEST_F(DiskLabelsTest, NoMemoryOrNoDisksPrintsNothing) {
    define(255, 255, 255, 255, 255, "");
    mem::set_budget(mem::used_bytes() + 100000);
    term->type(" ");
    print_labels();
    mem::set_budget(mem::default_budget());
    EXPECT_NE(shown().find("Not enough memory to print labels"), std::string::npos);
    define(30, 3, 2, 8, 9, "");
    term->type("1\rNONE\r ");
    print_labels();
    EXPECT_NE(shown().find("No disks match selection criteria"), std::string::npos);
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
