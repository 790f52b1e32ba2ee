// The importer: real list formats against a small catalogue, the four counts,
// the records afterwards, and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "comments/comment_import.h"
#include "comments/import_pass.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "output/sorting/sort_spec.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"
#include "support/archive_memory_file.h"

namespace tv {
namespace {

std::string fixture(const char* name) {
    return std::string(TV_FIXTURES_DIR) + "/import/" + name;
}

// The catalogue: README.TXT on three disks, and a few more on the first.
enum ImportFile : uint16_t {
    kReadme1,
    kPkzip,
    kLongfile,
    kLongfileTxt,
    kReadme2,
    kReadme3,
    kNotes,  // comment "old note"
};

class CommentImportTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(50, 10, 5);
        int one = test::add_test_disk("ONE");
        int two = test::add_test_disk("TWO");
        int three = test::add_test_disk("THREE");
        test::add_test_file(one, 0, "README", "TXT");
        test::add_test_file(one, 0, "PKZ204G", "EXE");
        test::add_test_file(one, 0, "LONGFILE", "");
        test::add_test_file(one, 0, "LONGFILE", "TXT");
        test::add_test_file(two, 0, "README", "TXT");
        test::add_test_file(three, 0, "README", "TXT");
        test::add_test_file(three, 0, "NOTES", "DOC", 0, dos_date(1993, 1, 1), 0, "old note");
        catalog().changed = false;
    }
    // Runs the importer on typed answers; the counts line as shown.
    void import(const std::string& typed) {
        term->type(typed);
        tvimport();
        EXPECT_EQ(term->keys_left(), 0u);
    }
    std::string counts() const {
        std::string s;
        for (const char* text : {" input lines", " appeared to have a filename and comment",
                                 " comments added to database", " categories added to database"}) {
            for (int y = 0; y < 25; ++y) {
                std::string r = row(y);
                size_t at = r.find(text);
                if (at != std::string::npos && at + std::strlen(text) == r.size()) {
                    s += r.substr(0, at) + " ";
                    break;
                }
            }
        }
        return s;
    }
    static std::string comment(uint16_t i) {
        const char* c = file_at(i).comment;
        return c ? c : "-";
    }
    static std::string category(uint16_t i) {
        const char* c = file_at(i).category;
        return c ? c : "-";
    }
};

struct ImportCase {
    const char* list;
    const char* answers;  // after the file name: strip, fn.ext, columns, ..., replace, pass
    const char* counts;   // lines, with a name and text, comments, categories
    std::vector<std::pair<uint16_t, std::string>> comments;
    std::vector<std::pair<uint16_t, std::string>> categories;
};

TEST_F(CommentImportTest, ListFormatsGiveTheirCommentsToEveryMatchingFile) {
    const ImportCase cases[] = {
        {"bbs_fixed.lst",
         "\rN\r\r32\r\r\rNN",
         "5 4 4 0 ",
         {{kReadme1, "Read this first"},
          {kReadme2, "Read this first"},
          {kReadme3, "Read this first"},
          {kPkzip, "PKZIP compression utility"},
          {kNotes, "old note"}},
         {}},
        {"bbs_fixed.lst",
         "\rN\r\r32\r\r\rY\r",
         "5 4 5 0 ",
         {{kNotes, "New notes"}, {kReadme3, "Read this first"}},
         {}},
        {"fnext_long.lst",
         "\rY\r19\r\rDocs\rN\r",
         "3 3 4 4 ",
         {{kLongfile, "Long name file"}, {kLongfileTxt, "-"}, {kReadme2, "Read me"}},
         {{kLongfile, "Docs"}, {kReadme1, "Docs"}, {kPkzip, "-"}}},
        {"tabs.lst",
         "\rN\r9\r17\r\r\rN\r",
         "2 2 4 0 ",
         {{kReadme1, "From a tabbed list"}, {kPkzip, "Zip it"}},
         {}},
        {"comment_left.lst",
         "\rN31\r40\r1\r\r\rN\r",
         "2 2 4 0 ",
         {{kReadme2, "Read me first"}, {kPkzip, "Compression tool, very useful"}},
         {}},
        {"categories.lst",
         "\rN\r\r25\r15\rN\r",
         "2 2 4 4 ",
         {{kReadme3, "Read me"}, {kPkzip, "Zip it"}},
         {{kReadme3, "Docs"}, {kPkzip, "Archivers"}}},
        {"utf8.lst", "NN31\r40\r1\r\r\rN\r", "1 1 3 0 ", {{kReadme1, "Caf\x82 cr\x8Ame"}}, {}},
        {"cp437.lst", "NN31\r40\r1\r\r\rN\r", "1 1 3 0 ", {{kReadme1, "Caf\x82 cr\x8Ame"}}, {}},
        {"no_final_eol.lst",
         "\rN\r\r15\r\r\rN\r",
         "2 2 4 0 ",
         {{kPkzip, "First"}, {kReadme2, "Last without end"}},
         {}},
    };
    for (const ImportCase& tc : cases) {
        SCOPED_TRACE(std::string(tc.list) + " answered " + tc.answers);
        SetUp();
        import(fixture(tc.list) + "\r" + tc.answers);
        EXPECT_EQ(counts(), tc.counts);
        for (const auto& [file, text] : tc.comments) EXPECT_EQ(comment(file), text) << file;
        for (const auto& [file, text] : tc.categories) EXPECT_EQ(category(file), text) << file;
        EXPECT_TRUE(catalog().changed);
    }
}

TEST_F(CommentImportTest, APassThatStoresNothingLeavesTheCatalogueUnchanged) {
    // Replace No: every README already has a comment.
    for (uint16_t i : {kReadme1, kReadme2, kReadme3}) replace_text(file_at(i).comment, "kept");
    catalog().changed = false;
    import(fixture("no_final_eol.lst") + "\r\rN\r\r15\r\r\rN\r");
    EXPECT_EQ(counts(), "2 2 1 0 ");
    EXPECT_EQ(comment(kReadme2), "kept");
    EXPECT_TRUE(catalog().changed);  // PKZ204G got its comment
    SetUp();
    for (uint16_t i = 0; i < catalog().file_count; ++i) replace_text(file_at(i).comment, "kept");
    catalog().changed = false;
    import(fixture("no_final_eol.lst") + "\r\rN\r\r15\r\r\rN\r");
    EXPECT_EQ(counts(), "2 2 0 0 ");
    EXPECT_FALSE(catalog().changed);
}

TEST_F(CommentImportTest, FurtherPassesUseTheSameIndex) {
    import(fixture("tabs.lst") + "\r\rN\r9\r17\r\r\rNY" + fixture("categories.lst") +
           "\r\rN\r\r25\r15\rY\r");
    EXPECT_EQ(comment(kReadme1), "Read me");
    EXPECT_EQ(category(kPkzip), "Archivers");
    // The index is the SubsetList, sorted by name and extension.
    const Catalog& c = catalog();
    ASSERT_EQ(c.subset_count, c.file_count);
    const std::vector<uint16_t> front = {kLongfile, kLongfileTxt, kNotes, kPkzip};
    EXPECT_EQ(std::vector<uint16_t>(c.subset, c.subset + 4), front);
    EXPECT_FALSE(c.previous_subset_valid);
}

// The name index is in the order the sort by name and extension gives, .ID
// entries and nameless archive members included.
TEST_F(CommentImportTest, TheIndexIsInTheOrderOfTheNameSort) {
    test::add_test_file(0, 0, "", "ID");
    int zip = test::add_test_file(1, 0, "PACK", "ZIP");
    test::add_test_file(1, zip, "", "", 0, 0, 0, nullptr, nullptr, true);  // a directory member
    test::add_test_file(1, zip, "A", "TXT", 0, 0, 0, nullptr, nullptr, true);
    test::add_test_file(2, 0, "", "ID");
    test::add_test_file(2, 0, "\xe9T\xe9", "TXT");  // bytes above 7Fh sort last
    import(fixture("tabs.lst") + "\r\rN\r9\r17\r\r\rN\r");
    const Catalog& c = catalog();
    ASSERT_EQ(c.subset_count, c.file_count);
    set_sort_keys({1, 2});
    for (uint32_t p = 0; p + 1 < c.subset_count; ++p)
        EXPECT_LE(compare_files(&c.subset[p], &c.subset[p + 1]), 0) << "position " << p;
    EXPECT_TRUE(is_id_entry(file_at(c.subset[0])));
    EXPECT_STREQ(file_at(c.subset[c.subset_count - 1]).name, "\xe9T\xe9");
}

// Columns outside 1-254 (0 for the name or the extension) are asked again; a
// line too short to hold the name columns is skipped instead of naming a file
// from what an earlier line left in the buffer.
TEST_F(CommentImportTest, ColumnsAreCheckedAndShortLinesSkipped) {
    test::TempDir dir;
    std::string list = dir.file("short.lst");
    test::write_bytes(list,
                      "xxxxxxxxxxxxxxxxxxxx README   TXT\n"
                      "Short one\n");
    // Name at 22: typed 0 and 255 first; extension 0 first.  Comment at 1.
    import(list + "\r\rN0\r255\r22\r0\r31\r1\r\r\rN\r");
    EXPECT_EQ(counts(), "2 1 3 0 ");
    EXPECT_EQ(comment(kReadme1), "xxxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(term->beeps() >= 3, true);
}

// Up to 15 lines are shown, one as wide as the screen counting as two, and under
// them a ruler as long as the longest shown, its digits on columns 10, 20, 30 ...
TEST_F(CommentImportTest, TheFirstLinesAreShownUnderAColumnRuler) {
    test::TempDir dir;
    std::string list = dir.file("preview.lst");
    std::string bytes = "LONG     TXT  " + std::string(71, 'x') + "\n";  // 85 characters
    for (int i = 2; i <= 16; ++i) bytes += "FILE" + std::to_string(i) + "   TXT  text\n";
    bytes += std::string(120, 'y') + "\n";  // beyond the 15: no part of the ruler
    test::write_bytes(list, bytes);
    import(list + "\r\rN" + std::string(1, static_cast<char>(key::kEsc)));
    EXPECT_TRUE(screen_has("FILE14   TXT  text"));
    EXPECT_FALSE(screen_has("FILE15"));
    std::string ruler;
    for (int group = 1; group <= 8; ++group) ruler += "....+...." + std::to_string(group % 10);
    int at = -1;
    for (int y = 0; y < 25; ++y)
        if (row(y) == ruler) at = y;
    ASSERT_GE(at, 1) << "no ruler";
    EXPECT_EQ(row(at - 1), "FILE14   TXT  text");
    EXPECT_FALSE(catalog().changed);
}

TEST_F(CommentImportTest, EscAtAnyQuestionEndsWithoutChanges) {
    const std::string name = fixture("bbs_fixed.lst") + "\r";
    const std::string esc(1, static_cast<char>(key::kEsc));
    const std::vector<std::string> scripts = {
        esc,
        name + "\r" + esc,       // Esc is no Y/N answer: asked again, then Esc at the name column
        name + "\rN" + esc,      // the name column
        name + "\rN\r" + esc,    // the extension column
        name + "\rN\r\r" + esc,  // the comment column
        name + "\rN\r\r32\r" + esc,    // the category column
        name + "\rN\r\r32\r\r" + esc,  // the common category
    };
    for (const std::string& typed : scripts) {
        SCOPED_TRACE(typed);
        SetUp();
        term->type(typed);
        if (typed == name + "\r" + esc) term->type("N" + esc);
        tvimport();
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_FALSE(catalog().changed);
        EXPECT_EQ(comment(kReadme1), "-");
    }
}

TEST_F(CommentImportTest, BadFilesGiveMessagesAndNoDamage) {
    test::TempDir dir;
    // A missing file is asked for again.
    import(dir.file("none.lst") + "\r\r\r");
    EXPECT_TRUE(screen_has("Can't open"));
    // Binary bytes, lines far longer than the buffer, and 10 MB of lines.
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
    std::string long_lines = std::string(600, 'Z') + "\nREADME   TXT  after the long line\n";
    std::string big;
    while (big.size() < 10 * 1024 * 1024) big += "NOMATCH  TXT  a line of a big list\n";
    big += "NOTES    DOC  the end of the big list\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* counts;
    };
    const Case cases[] = {
        {"binary.lst", binary, nullptr},
        {"long.lst", long_lines, "4 4 3 0 "},  // the long line in three pieces
        {"big.lst", big, nullptr},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        SetUp();
        test::write_bytes(dir.file(tc.name), tc.bytes);
        import(dir.file(tc.name) + "\r\rN\r\r15\r\r\rY\r");
        if (tc.counts) {
            EXPECT_EQ(counts(), tc.counts);
        }
        EXPECT_TRUE(screen_has(" categories added to database"));
    }
    EXPECT_EQ(comment(kNotes), "the end of the big list");
    EXPECT_EQ(comment(kReadme1), "-");
}

// Room for the name buffer and the index, none for a single text: the first
// store fails, the importer ends, and the texts already there stay.
TEST_F(CommentImportTest, OutOfMemoryWhileStoringEndsTheImport) {
    const int64_t index = 16 * (catalog().file_count + 1) + 4 * 16;
    mem::set_budget(mem::used_bytes() + 61 + index);
    import(fixture("bbs_fixed.lst") + "\r\rN\r\r32\r\r\rY\r");
    mem::set_budget(mem::default_budget());
    EXPECT_TRUE(screen_has("Out of memory in tvimport"));
    EXPECT_FALSE(screen_has(" input lines"));
    EXPECT_EQ(comment(kPkzip), "-");
    EXPECT_EQ(comment(kNotes), "old note");
}

struct LineCase {
    const char* name;
    std::string bytes;
    bool strip;
    std::vector<std::string> lines;
};

TEST(ImportLineTest, LinesAreReadCutAndExpanded) {
    const LineCase cases[] = {
        {"tabs go to the next multiple of 8", "a\tb\t\tc\n", false, {"a       b               c"}},
        {"a last line without line end is delivered", "one\ntwo", false, {"one", "two"}},
        {"an empty file has no line", "", false, {}},
        {"strip takes the high bit off", "\xc1\xe2\n", true, {"Ab"}},
        {"at 254 characters the rest becomes the next line",
         std::string(300, 'x') + "\n",
         false,
         {std::string(254, 'x'), std::string(46, 'x')}},
    };
    for (const LineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto file =
            test::archive_memory_file(std::vector<uint8_t>(tc.bytes.begin(), tc.bytes.end()));
        platform::TextInput in(*file);
        std::vector<std::string> got;
        char line[kImportLine];
        while (read_import_line(line, sizeof line, in, tc.strip)) got.emplace_back(line);
        EXPECT_EQ(got, tc.lines);
    }
}

TEST(ImportLineTest, FieldsSkipLeadingBlanksAndCutTrailingOnes) {
    struct Case {
        const char* line;
        size_t first, last, max;
        const char* field;
    };
    const Case cases[] = {
        {"NAME     TXT  A comment  \x01\x7f\xff", 14, 9999, 64, "A comment"},
        {"short", 10, 9999, 64, ""},
        {"x          text", 1, 9999, 64, "text"},
        {"x          text", 1, 5, 64, ""},  // blanks up to the last column only
        {"comment before NAME", 0, 13, 64, "comment before"},
        {"a long comment", 0, 9999, 6, "a long"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.line);
        char field[256];
        size_t n = extract_field(tc.line, field, tc.first, tc.last, tc.max);
        EXPECT_EQ(std::string(field), tc.field);
        EXPECT_EQ(n, std::strlen(tc.field));
    }
}

// The name and extension of a line, in fixed columns and in fn.ext form.
TEST(ImportLineTest, NamesComeFromTheirColumns) {
    struct Case {
        const char* line;
        bool fn_ext;
        int name_column, ext_column;  // 0-based
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"readme   txt  Read me", false, 0, 9, "README", "TXT"},
        {"MAKEFILE      Builds it", false, 0, 9, "MAKEFILE", ""},
        {"x README", false, 2, 11, "", ""},  // the line ends before the extension column
        {"readme.txt Read me", true, 0, kNoColumn, "README", "TXT"},
        {"LONGFILENAME.TXT  Long name", true, 0, kNoColumn, "LONGFILE", ""},
        {"GO  v1.2, a game", true, 0, kNoColumn, "GO", ""},  // the dot is the description's
        {"GO.BAT", true, 6, kNoColumn, "", ""},              // ends before the name column
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.line);
        ImportLayout layout;
        layout.fn_ext = tc.fn_ext;
        layout.name = tc.name_column;
        layout.ext = tc.ext_column;
        char name[9], ext[4];
        line_name(tc.line, layout, name, ext);
        EXPECT_STREQ(name, tc.name);
        EXPECT_STREQ(ext, tc.ext);
    }
}

}  // namespace
}  // namespace tv
