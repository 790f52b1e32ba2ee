// Long names in the outputs: the entry's text part of the listing and of the
// columns, the screen, the export's trailing fields, and every output unchanged
// while "Show Long names" is off.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "output/columns/multi_column.h"
#include "output/export_record.h"
#include "output/listing/listing.h"
#include "output/output_target.h"
#include "output/printer/printer_definition.h"
#include "output_fixture.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/terminal/glyph.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using namespace test;  // the sample file indices

// Long names of the sample catalogue: UTF-8 with a character code page 437 has
// (e acute, 82h there), bytes that are no UTF-8, a control character, an archive
// and its member, and the long path of \DOCS.
constexpr const char* kReadmeLong = "caf\xC3\xA9 read me.txt";
constexpr const char* kAbcLong = "abc\xFF\xFE.txt";
constexpr const char* kAbczLong = "evil\x1B[2J\x07.txt";
constexpr const char* kGuideLong = "User Guide.doc";
constexpr const char* kProgLong = "Program files.arj";
constexpr const char* kMemberLong = "b long name.txt";
constexpr const char* kDocsLong = "\\Docs for \xE2\x82\xAC users";  // a euro sign: not in 437

void set_long(int file, const char* name) {
    mem::release(file_at(static_cast<uint16_t>(file)).long_name);
    file_at(static_cast<uint16_t>(file)).long_name = mem::copy_text(name);
}

void give_long_names() {
    set_long(kReadme, kReadmeLong);
    set_long(kAbc, kAbcLong);
    set_long(kAbcz, kAbczLong);
    set_long(kGuide, kGuideLong);
    set_long(kProg, kProgLong);
    set_long(kMemberB, kMemberLong);
    catalog().subdir_long_paths[1] = mem::copy_text(kDocsLong);
}

void drop_long_names() {
    for (uint32_t i = 0; i < catalog().file_count; ++i) {
        mem::release(file_at(i).long_name);
        file_at(i).long_name = nullptr;
    }
    mem::release(catalog().subdir_long_paths[1]);
    catalog().subdir_long_paths[1] = nullptr;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

class LongNamesTest : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        Settings& s = settings();
        s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
        s.show_volume = s.show_archive = s.show_comment = s.show_category = 0;
        s.show_subdir = 1;
        s.max_wrapped_lines = 2;
        s.wrap_indent = 0;
        output_target().line_width = 79;
        give_long_names();
    }
    // The entry of a file as format_entry lays it out, markers shown as '|' and
    // each glyph of host text as <its UTF-8>, its fill left out.
    static std::string entry(int file) {
        ListingState st;
        st.volume_column = settings().show_volume != 0;
        catalog().subset[0] = static_cast<uint16_t>(file);
        catalog().subset_count = 1;
        EXPECT_TRUE(load_entry(st, 0));
        format_entry(st);
        std::string text;
        size_t glyph = 0;
        for (char c : st.entry.text) {
            if (c == kGlyphLead) {
                text += '<';
                if (glyph < st.entry.glyphs.size())
                    platform::append_glyph_text(text, st.entry.glyphs[glyph++],
                                                platform::Charset::Utf8);
                text += '>';
            } else if (c != kGlyphFill) {
                text += c == kWrapMarker ? '|' : c;
            }
        }
        EXPECT_EQ(glyph, st.entry.glyphs.size());
        return text;
    }
    // "Select/sort/Print" of every file to a disk file with headers; its bytes.
    std::string listing_file() {
        const std::string name = dir.file("LIST.TXT");
        platform::remove_file(name);
        term->type("\r\rd" + upper(name) + "\r\r");
        list_files(kSelectSortPrint);
        EXPECT_EQ(term->keys_left(), 0u) << shown();
        return read_bytes(name);
    }
    // Two columns of every file to a disk file.
    std::string columns_file() {
        printer_definition().loaded = true;
        const std::string name = dir.file("COLUMNS.TXT");
        platform::remove_file(name);
        term->type("2\rd" + name + "\r\r\r\r");
        print_columns(kColumnListing);
        EXPECT_EQ(term->keys_left(), 0u) << shown();
        return read_bytes(name);
    }
    // The export of every file, fields quoted.
    std::string export_file() {
        const std::string name = dir.file("EXPORT.CSV");
        platform::remove_file(name);
        term->type("\r\re,y" + upper(name) + "\r");
        list_files(kSelectSortPrint);
        EXPECT_EQ(term->keys_left(), 0u) << shown();
        return read_bytes(name);
    }
    TempDir dir;
};

TEST_F(LongNamesTest, TheEntryShowsTheLongPathAndNameInItsTextPart) {
    settings().show_long_names = 1;
    struct Case {
        const char* name;
        int file;
        uint16_t subdir, archive;
        std::string text;
    } cases[] = {
        {"UTF-8 in code page 437", kReadme, 1, 0, "README   TXT  Root  caf\x82 read me.txt"},
        {"bytes that are no UTF-8", kAbc, 1, 0, "ABC      TXT  Root  abc??.txt"},
        {"a control character never passes", kAbcz, 0, 0, "ABCZ     TXT  evil?[2J?.txt"},
        {"the long path, a character 437 lacks", kGuide, 1, 0,
         "GUIDE    DOC  \\Docs for <\xE2\x82\xAC> users  User Guide.doc"},
        {"no long name: the 8.3 entry", kAbd, 1, 0, "ABD      TXT  Root"},
        {"a member: the archive's and its own long name", kMemberB, 0, 1,
         "B        TXT  Program files.arj  b long name.txt"},
        {"a member without a long name", kMemberReadme, 0, 1, "README   TXT  Program files.arj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().show_subdir = c.subdir;
        settings().show_archive = c.archive;
        EXPECT_EQ(entry(c.file), c.text);
    }
}

TEST_F(LongNamesTest, ALongNameWrapsLikeTheOtherTexts) {
    settings().show_long_names = 1;
    settings().show_subdir = 0;
    output_target().line_width = 30;
    set_long(kAbd, "a rather long name that wraps.txt");
    EXPECT_EQ(entry(kAbd), "ABD      TXT  a rather long|name that wraps.txt");
}

// On the screen: wide characters take two columns, a wrap never parts their
// halves, and a cut field takes its glyphs with it.
TEST_F(LongNamesTest, OnTheScreenWideCharactersWrapAndCutWhole) {
    settings().show_long_names = 1;
    settings().show_subdir = 0;
    output_target().line_width = 30;
    const std::string digits =  // sixteen CJK numerals, 32 columns
        "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD"
        "\xE4\xB8\x83\xE5\x85\xAB\xE4\xB9\x9D\xE5\x8D\x81\xE7\x99\xBE\xE5\x8D\x83"
        "\xE4\xB8\x87\xE5\x84\x84\xE5\x85\x86\xE4\xBA\xAC";
    auto shown = [&](size_t from, size_t count) {
        std::string text;
        for (size_t i = from; i < from + count; ++i) text += "<" + digits.substr(3 * i, 3) + ">";
        return text;
    };
    // 'a' and fourteen of them fill 29 columns: the fifteenth would straddle the end.
    set_long(kAbd, ("a" + digits).c_str());
    EXPECT_EQ(entry(kAbd), "ABD      TXT  |a" + shown(0, 14) + "|" + shown(14, 2));

    // A path cut to three columns keeps one of its two wide characters; the
    // file's own name after it keeps its glyph.
    output_target().line_width = 79;
    settings().show_subdir = 1;
    settings().subdir_width = 3;
    mem::release(catalog().subdir_long_paths[1]);
    catalog().subdir_long_paths[1] = mem::copy_text(("\\" + digits.substr(0, 6)).c_str());
    set_long(kGuide, "\xC5\x82.doc");
    EXPECT_EQ(entry(kGuide), "GUIDE    DOC  \\" + shown(0, 1) + "  <\xC5\x82>.doc");
}

TEST_F(LongNamesTest, OffEveryOutputIsTheOneWithoutLongNames) {
    settings().show_comment = settings().show_category = settings().show_archive = 1;
    settings().show_volume = settings().show_date = 1;
    const std::string listing = listing_file(), columns = columns_file(), exported = export_file();
    drop_long_names();
    EXPECT_EQ(listing_file(), listing);
    EXPECT_EQ(columns_file(), columns);
    EXPECT_EQ(export_file(), exported);
    EXPECT_EQ(listing.find("User Guide"), std::string::npos);
}

TEST_F(LongNamesTest, OnTheListingAndTheColumnsShowThem) {
    settings().show_long_names = 1;
    const std::string listing = listing_file();
    EXPECT_NE(listing.find("GUIDE    DOC  \\Docs for ? users  User Guide.doc\r\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("ABCZ     TXT  Root  evil?[2J?.txt\r\n"), std::string::npos);
    EXPECT_EQ(listing.find('\x1B'), std::string::npos);
    const std::string columns = columns_file();
    EXPECT_NE(columns.find("\nProgram files.arj\r"), std::string::npos) << columns;
    EXPECT_NE(columns.find("caf\x82 read me.txt"), std::string::npos);
    EXPECT_EQ(columns.find('\x1B'), std::string::npos);
}

TEST_F(LongNamesTest, TheExportAddsTheLongNameAndPathAsUtf8) {
    settings().show_long_names = 1;
    const std::string exported = export_file();
    const struct {
        const char* name;
        std::string line;
    } lines[] = {
        {"UTF-8 as it is", "\"README\",\"TXT\",\"Root\",\"caf\xC3\xA9 read me.txt\",\"Root\"\r\n"},
        {"no UTF-8: marks", "\"ABC\",\"TXT\",\"Root\",\"abc??.txt\",\"Root\"\r\n"},
        {"control characters: marks", "\"ABCZ\",\"TXT\",\"Root\",\"evil?[2J?.txt\",\"Root\"\r\n"},
        {"no long name: the 8.3 form", "\"ABD\",\"TXT\",\"Root\",\"ABD.TXT\",\"Root\"\r\n"},
        {"the long path",
         "\"GUIDE\",\"DOC\",\"\\DOCS\",\"User Guide.doc\",\"" + std::string(kDocsLong) + "\"\r\n"},
        {"an .ID entry: no name",
         "\"\",\".ID\",\"\\DOCS\",\"\",\"" + std::string(kDocsLong) + "\"\r\n"},
    };
    for (const auto& l : lines) EXPECT_NE(exported.find(l.line), std::string::npos) << l.name;
}

TEST_F(LongNamesTest, OnTheScreenAControlCharacterNeverReachesTheConsole) {
    settings().show_long_names = 1;  // the fixture's console is the "DOS" stream
    term->type("1\rABC*.*\r\r\r");
    term->push_key(' ');
    list_files(kFindFile);
    EXPECT_NE(shown().find("evil?[2J?.txt"), std::string::npos) << shown();
    EXPECT_NE(shown().find("abc??.txt"), std::string::npos);
    EXPECT_EQ(shown().find("evil\x1B"), std::string::npos);
}

}  // namespace
}  // namespace tv
