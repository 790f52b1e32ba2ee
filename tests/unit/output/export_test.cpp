// The export record: every field, the .ID-entry form, quoting and separators.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "output/export_record.h"
#include "output/output_target.h"
#include "output_fixture.h"

namespace tv {
namespace {

using test::OutputTest;

// Fixture that turns an export record into a string for comparison with the exact expected line.
// The settings and the output target are shared globals, so SetUp puts both in a known state, a
// test switches on the fields it needs, and record() captures what write_export_record sends out.
class ExportTest : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        Settings& s = settings();
        // With these flags off a record is only name and extension, so an expected line shows just
        // the fields its test turned on.
        s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
        s.show_volume = s.show_subdir = s.show_archive = s.show_comment = s.show_category = 0;
        OutputTarget& t = output_target();
        t.destination = 'E';
        t.export_records = true;
        format(',', false);
    }
    static void format(char separator, bool quote_all) {
        OutputTarget& t = output_target();
        t.separator = separator;
        t.quote_all = quote_all;
        // The quote string repeats quote_all in another form, so the two have to change together.
        t.quote = quote_all ? "\"" : "";
    }
    // The record of a file as written, line end included.
    static std::string record(int file, int previous = -1) {
        // A previous of -1 stands for no preceding entry; a file index there is what the duplicate
        // flag is compared with.
        return test::capture_output(
            [&] { write_export_record(static_cast<uint16_t>(file), previous, kToOutput); });
    }
};

// A date takes three fields, so size and date make 1234,3,3,93. Quoting applies to texts and not
// to numbers. Without quote_all a text is still quoted when it holds the separator, and the disk
// name is quoted with its padding to 11 characters.
TEST_F(ExportTest, TheDesignsEdgeCases) {
    Settings& s = settings();
    struct Case {
        const char* name;
        int file;
        uint16_t size, date, time, volume, comment;
        char separator;
        bool quote_all;
        const char* line;
    } cases[] = {
        {"size and date", test::kReadme, 1, 1, 0, 0, 0, ',', false, "README,TXT,1234,3,3,93\r\n"},
        {"quoted strings, plain numbers", test::kReadme, 1, 1, 0, 0, 0, ',', true,
         "\"README\",\"TXT\",1234,3,3,93\r\n"},
        {"an .ID entry with its comment", test::kFloppyId, 0, 0, 0, 0, 1, ',', false,
         ",.ID,Disk of documents\r\n"},
        {"a comment holding the separator is quoted", test::kNotes, 0, 0, 0, 0, 1, ',', false,
         "NOTES,TXT,\"a,b\"\r\n"},
        {"the disk name keeps its blanks and quotes", test::kReadme, 0, 0, 0, 1, 0, ',', false,
         "README,TXT,\"FLOPPY     \"\r\n"},
        {"time without date gives no time fields", test::kReadme, 0, 0, 1, 0, 0, ',', false,
         "README,TXT\r\n"},
        {"an empty comment quoted", test::kAbc, 0, 0, 0, 0, 1, ';', true,
         "\"ABC\";\"TXT\";\"\"\r\n"},
        {"an empty comment unquoted", test::kAbc, 0, 0, 0, 0, 1, ';', false, "ABC;TXT;\r\n"},
    };
    // Each case sets the same five flags and the format again, so nothing carries over from the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.show_size = c.size;
        s.show_date = c.date;
        s.show_time = c.time;
        s.show_volume = c.volume;
        s.show_comment = c.comment;
        format(c.separator, c.quote_all);
        EXPECT_EQ(record(c.file), c.line);
    }
}

TEST_F(ExportTest, DoubleQuotesInsideATextAreDoubled) {
    settings().show_comment = 1;
    replace_text(file_at(test::kAbc).comment, "say \"hi\"");
    // Quote_all is off, so the quotes inside the text are what cause the quoting. The line ends in
    // three quotes: two for the doubled inner one and one that closes the field.
    EXPECT_EQ(record(test::kAbc), "ABC,TXT,\"say \"\"hi\"\"\"\r\n");
}

TEST_F(ExportTest, EveryFieldInOrder) {
    Settings& s = settings();
    s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 1;
    s.show_volume = s.show_subdir = s.show_archive = s.show_comment = s.show_category = 1;
    s.date_style = 1;  // dd/mm/yy: day first
    // Has to follow the change of date_style, which it puts into effect.
    update_date_style();
    replace_text(file_at(test::kMemberReadme).comment, "member");
    replace_text(file_at(test::kMemberReadme).category, "text");
    // The flag is set although the sizes differ (100 and 1234), since name and extension match.
    // The member's directory is that of its archive.
    EXPECT_EQ(record(test::kMemberReadme, test::kReadme),
              "README,TXT,*,100,1,1,93,0,0,0,\"FLOPPY     \",\\DOCS,PROG.ARJ,text,member\r\n");
    // Comment and category now change places. The unset duplicate flag stays a bare blank even
    // with quote_all, while the empty archive and category become pairs of quotes.
    s.comments_first = 1;
    format('\t', true);
    EXPECT_EQ(record(test::kReadme, test::kAbc),
              "\"README\"\t\"TXT\"\t \t1234\t3\t3\t93\t14\t5\t30\t\"FLOPPY     \"\t\"Root\"\t\"\"\t"
              "\"Read me first\"\t\"\"\r\n");
}

TEST_F(ExportTest, IdEntriesHaveAsManyFieldsAsFiles) {
    Settings& s = settings();
    s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 1;
    s.show_volume = s.show_subdir = s.show_archive = s.show_comment = s.show_category = 1;
    // Counts the commas outside quotes, plus one. A doubled quote toggles the state twice and so
    // leaves it as it was.
    auto fields = [](const std::string& line) {
        int n = 1;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) ++n;
        }
        return n;
    };
    std::string id = record(test::kDocsId);
    // Fifteen fields: the empty name, .ID, eight empty ones for flag, size, date and time, then
    // volume, subdirectory, archive, category and comment.
    EXPECT_EQ(id, ",.ID,,,,,,,,,\"FLOPPY     \",\\DOCS,,,\r\n");
    EXPECT_EQ(fields(id), fields(record(test::kReadme)));
    EXPECT_EQ(fields(id), fields(record(test::kMemberB)));
}

TEST_F(ExportTest, ABlankSeparatorKeepsTheDuplicateField) {
    // Removing the line's trailing blanks must not take a blank separator with
    // them: the next field would move into the flag's place.
    Settings& s = settings();
    s.show_duplicate = 1;
    s.show_comment = 1;
    format(' ', false);
    // Four fields need three separators, so the two blanks at the end are those on either side of
    // the empty flag.
    EXPECT_EQ(record(test::kAbc, test::kReadme), "ABC TXT  \r\n");
    // The file is given as its own predecessor, which sets the flag. The comment is quoted because
    // its blanks equal the separator.
    EXPECT_EQ(record(test::kReadme, test::kReadme), "README TXT * \"Read me first\"\r\n");
}

TEST_F(ExportTest, DamagedRecordsExportEmptyFields) {
    Settings& s = settings();
    s.show_volume = s.show_subdir = s.show_archive = 1;
    file_at(test::kMemberB).parent = 150;
    // The member bit shares the field with the disk number and must stay set, or parent would be
    // taken for a subdirectory instead of an archive.
    file_at(test::kMemberB).disk = 9 | ARCHIVE_MEMBER;
    replace_text(file_at(test::kMemberB).comment, "line\r\nbreak");
    s.show_comment = 1;
    // The unknown disk gives eleven blanks, and CR and LF each become a question mark, so the
    // record stays on one line.
    EXPECT_EQ(record(test::kMemberB), "B,TXT,\"           \",,,line??break\r\n");
}

}  // namespace
}  // namespace tv
