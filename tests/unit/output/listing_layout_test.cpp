// The layout of one listing entry: the fixed columns, the .ID-entry forms, and
// the wrapping of the text fields.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "output/listing/listing.h"
#include "output/output_target.h"
#include "output_fixture.h"

namespace tv {
namespace {

using test::OutputTest;

// Fixture that lays out one listing entry and compares its whole text, blanks included. A test
// sets columns and wrapping in the shared settings, then entry() builds a small subset list, loads
// the file from it and formats it. Line breaks are markers inside the text, so one string shows
// both the columns and the wrapping.
class LayoutTest : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        Settings& s = settings();
        // Only the columns a case switches on.
        s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
        s.show_volume = s.show_subdir = s.show_archive = s.show_comment = s.show_category = 0;
        // Unless a test says otherwise: two continuation lines at most, no indentation, and a line
        // of 79 characters.
        s.max_wrapped_lines = 2;
        s.wrap_indent = 0;
        output_target().line_width = 79;
    }
    // The entry of a file as format_entry lays it out, markers shown as '|'.
    std::string entry(int file, int* lines = nullptr) {
        ListingState st;
        // The state carries its own volume switch, which has to be set here to agree with the
        // setting.
        st.volume_column = settings().show_volume != 0;
        // The file with the next lower index goes first, so the entry has a predecessor for the
        // duplicate flag. File 0 has none and is loaded from position 0.
        catalog().subset[0] = static_cast<uint16_t>(file > 0 ? file - 1 : 0);
        catalog().subset[1] = static_cast<uint16_t>(file);
        catalog().subset_count = 2;
        EXPECT_TRUE(load_entry(st, file > 0 ? 1 : 0));
        int n = format_entry(st);
        if (lines) *lines = n;
        std::string text = st.entry.text;
        // The marker is swapped for a visible character so that expected texts can be written as
        // plain strings.
        for (char& c : text)
            if (c == kWrapMarker) c = '|';
        return text;
    }
    static void set_comment(int file, const char* text) {
        replace_text(file_at(file).comment, text);
    }
};

// The widths add up: 12 for the name, 8 for size, 10 for date, 7 for time and 3 for seconds, so
// the fullest case is 40 characters. Time and seconds are dropped when the date is off, and an
// unset duplicate flag still takes one blank.
TEST_F(LayoutTest, FixedColumnsOfAFile) {
    struct Case {
        const char* name;
        uint16_t size, date, time, seconds, style, name_style, duplicate;
        const char* text;
    } cases[] = {
        {"name only", 0, 0, 0, 0, 0, 0, 0, "README   TXT"},
        {"FN.EXT", 0, 0, 0, 0, 0, 1, 0, "README.TXT  "},
        {"size, date, time", 1, 1, 1, 0, 0, 0, 0, "README   TXT    1234   3/ 3/93  14:05"},
        {"and seconds", 1, 1, 1, 1, 0, 0, 0, "README   TXT    1234   3/ 3/93  14:05:30"},
        {"time without date", 1, 0, 1, 1, 0, 0, 0, "README   TXT    1234"},
        {"dd/mm/yy", 0, 1, 0, 0, 1, 0, 0, "README   TXT   3/ 3/93"},
        {"yy/mm/dd", 0, 1, 0, 0, 2, 0, 0, "README   TXT  93/ 3/ 3"},
        {"01-Jan-87", 0, 1, 0, 0, 3, 0, 0, "README   TXT   3-Mar-93"},
        {"duplicate flag, no previous twin", 0, 0, 0, 0, 0, 0, 1, "README   TXT "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings& s = settings();
        s.show_size = c.size;
        s.show_date = c.date;
        s.show_time = c.time;
        s.show_seconds = c.seconds;
        s.date_style = c.style;
        // Must come after date_style is set and before the entry is formatted.
        update_date_style();
        s.file_name_style = c.name_style;
        s.show_duplicate = c.duplicate;
        EXPECT_EQ(entry(test::kReadme), c.text);
        // These entries have fixed columns only, so the text length must equal the width computed
        // from the same settings.
        EXPECT_EQ(static_cast<int>(std::string(c.text).size()), fixed_column_width());
    }
}

TEST_F(LayoutTest, TheDuplicateFlagMarksATwinOfThePreviousEntry) {
    settings().show_duplicate = 1;
    // A second README.TXT on another disk. The subset list is filled by hand because entry() would
    // put the file with the next lower index in front, not the twin.
    int twin = test::add_test_file(2, 0, "README", "TXT");
    catalog().subset[0] = test::kReadme;
    catalog().subset[1] = static_cast<uint16_t>(twin);
    catalog().subset_count = 2;
    ListingState st;
    st.volume_column = false;
    ASSERT_TRUE(load_entry(st, 1));
    format_entry(st);
    EXPECT_EQ(st.entry.text, "README   TXT*");
}

// An .ID entry uses the width of the name, size and date columns for its label. "Volume label "
// and the 11-character disk name need 24, which fits in 30 (12+8+10) but not in 20 (12+8), where
// the name stands alone. When the volume or subdirectory has its own column, only the words stay
// here and the name moves there.
TEST_F(LayoutTest, IdEntriesNameTheirVolumeOrSubdirectory) {
    struct Case {
        const char* name;
        int file;
        uint16_t size, date, volume, subdir;
        const char* text;
    } cases[] = {
        {"disk, volume column off, width 30", test::kFloppyId, 1, 1, 0, 0,
         "Volume label FLOPPY           "},
        {"disk, width 20: no room for the label", test::kFloppyId, 1, 0, 0, 0,
         "FLOPPY              "},
        {"disk, volume column on", test::kFloppyId, 1, 1, 1, 0,
         "Volume label                    FLOPPY     "},
        {"subdirectory, its column off", test::kDocsId, 1, 1, 0, 0,
         "Subdirectory \\DOCS            "},
        {"subdirectory, short path in a narrow column", test::kDocsId, 0, 0, 0, 0, "\\DOCS       "},
        {"subdirectory, its column on", test::kDocsId, 1, 0, 0, 1, "Subdirectory          \\DOCS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings& s = settings();
        s.show_size = c.size;
        s.show_date = c.date;
        s.show_volume = c.volume;
        s.show_subdir = c.subdir;
        EXPECT_EQ(entry(c.file), c.text);
    }
}

TEST_F(LayoutTest, DamagedRecordsPrintBlankFields) {
    Settings& s = settings();
    s.show_date = 1;
    s.date_style = 3;
    update_date_style();
    s.show_volume = s.show_subdir = s.show_archive = 1;
    FileRecord& f = file_at(test::kAbc);
    // A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
    // the low five bits, so 13 is 1993. Months 0 and 15 fit the field but have no name.
    f.date = static_cast<uint16_t>((13 << 9) | (0 << 5) | 1);  // month 0
    f.disk = 9;                                                // no such disk
    f.parent = 45;                                             // no such subdirectory
    EXPECT_EQ(entry(test::kAbc), "ABC      TXT   1-?\?\?-93             ");
    f.date = static_cast<uint16_t>((13 << 9) | (15 << 5) | 2);  // month 15
    // Characters 12 to 22 are the date column in the style with month names.
    EXPECT_EQ(entry(test::kAbc).substr(12, 11), "   2-?\?\?-93");
    FileRecord& m = file_at(test::kMemberB);
    // For an archive member, parent is the index of the archive's file record, not of a
    // subdirectory. With no such archive, both the directory and the archive field are left out
    // and the comment follows the disk name.
    m.parent = 190;  // an archive beyond the table
    s.show_comment = 1;
    set_comment(test::kMemberB, "kept");
    EXPECT_EQ(entry(test::kMemberB), "B        TXT   1-Jan-93  FLOPPY       kept");
}

TEST_F(LayoutTest, MembersShowTheirArchiveAndItsDirectory) {
    Settings& s = settings();
    s.show_subdir = s.show_archive = s.show_comment = 1;
    s.archive_delimiter = 3;
    set_comment(test::kMemberB, "second member");
    // The directory shown is the one holding PROG.ARJ, found through the archive.
    EXPECT_EQ(entry(test::kMemberB), "B        TXT  \\DOCS  [PROG.ARJ]  second member");
    // A plain file with a comment keeps a fixed archive column's two blanks only.
    s.archive_width = 14;
    // Four blanks: two from the empty archive column, whose width of 14 is not filled, and two
    // before the comment.
    EXPECT_EQ(entry(test::kReadme), "README   TXT  Root    Read me first");
    s.show_category = 1;
    s.first_text_delimiter = 1;
    s.comments_first = 1;
    // The delimiter belongs to the first text position. The comment comes first here and is empty,
    // and the category behind it does not inherit the brackets.
    EXPECT_EQ(entry(test::kGuide), "GUIDE    DOC  \\DOCS    Manual");
    s.comments_first = 0;
    EXPECT_EQ(entry(test::kGuide), "GUIDE    DOC  \\DOCS    (Manual)");
}

// At width 40 the name and a gap of two leave 26 characters for text on the first line. "one two
// three four five" takes 23 and "six" no longer fits, so the line breaks before it. Continuation
// lines have 40 less the indentation: with 10 that is 30, enough for "six seven eight nine ten"
// (24) but not for "eleven" as well.
TEST_F(LayoutTest, TextFieldsWrapAtTheLastBlankThatFits) {
    Settings& s = settings();
    s.show_comment = 1;
    s.comments_first = 1;  // the fixed width is the first text's
    output_target().line_width = 40;
    // Blanks running on past what the lines can show, then more text.
    const std::string blank_run =
        "alpha" + std::string(200, ' ') + "omega " + std::string(100, 'z');
    // The first line takes alpha and 21 blanks, which fill its 26 characters, and the remaining
    // 179 blanks are dropped at the break. The z word does not fit behind omega, so it gets the
    // last allowed line, where 40 of its 100 letters are shown.
    const std::string blank_run_shown =
        "README   TXT  alpha" + std::string(21, ' ') + "|omega|" + std::string(40, 'z');
    struct Case {
        const char* name;
        // The width is that of the text field, where 0 means no fixed width. A fixed field of 20
        // is cut or padded to exactly 20 and does not wrap.
        int max_lines, indent, width;
        bool new_line;
        // In the case of control bytes the literal is split after \x01, since the b that follows
        // would otherwise be read as another hex digit.
        const char* comment;
        const char* text;
        // Physical lines, so one more than the markers in the text. The 52-letter word gives
        // three: the name line, then 38 letters (40 less an indentation of 2), then the other 14.
        int lines;
    } cases[] = {
        {"fits", 2, 0, 0, false, "short words here", "README   TXT  short words here", 1},
        {"breaks at the last blank", 2, 4, 0, false, "one two three four five six seven eight nine",
         "README   TXT  one two three four five|six seven eight nine", 2},
        {"continuation lines are narrower by the indentation", 3, 10, 0, false,
         "one two three four five six seven eight nine ten eleven twelve",
         "README   TXT  one two three four five|six seven eight nine ten|eleven twelve", 3},
        {"text beyond the last allowed line is cut", 1, 0, 0, false,
         "one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
         "README   TXT  one two three four five|six seven eight nine ten eleven twelve t", 2},
        {"no continuation lines: cut at the line width", 0, 0, 0, false,
         "one two three four five six seven eight nine", "README   TXT  one two three four five si",
         1},
        {"a word longer than the line moves down and is split", 2, 2, 0, false,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "README   TXT  |ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL|MNOPQRSTUVWXYZ", 3},
        {"fixed width cuts and never wraps", 2, 0, 20, false, "one two three four five six seven",
         "README   TXT  one two three four f", 1},
        {"fixed width fills with blanks", 2, 0, 20, false, "short",
         "README   TXT  short               ", 1},
        {"always on a new line", 2, 3, 0, true, "a comment", "README   TXT  |a comment", 2},
        {"a new line that is not allowed any more", 0, 3, 0, true, "a comment", "README   TXT  ",
         1},
        {"hostile control bytes", 2, 0, 0, false,
         "a\x01"
         "b\fc\td\ne\x1b",
         "README   TXT  a?b?c?d?e?", 1},
        {"a control byte after clean runs; bytes from 127 up stay", 2, 0, 0, false,
         "plain text!\x02 more\x7f\x80", "README   TXT  plain text!? more\x7f\x80", 1},
        {"a run of blanks longer than the lines", 2, 0, 0, false, blank_run.c_str(),
         blank_run_shown.c_str(), 3},
    };
    // Each case sets the wrapping options and the comment anew. Only the width of 40 and the order
    // of the texts hold for the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.max_wrapped_lines = static_cast<uint16_t>(c.max_lines);
        s.wrap_indent = static_cast<uint16_t>(c.indent);
        s.text_width = static_cast<uint16_t>(c.width);
        s.texts_on_new_line = c.new_line;
        set_comment(test::kReadme, c.comment);
        int lines = 0;
        EXPECT_EQ(entry(test::kReadme, &lines), c.text);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(LayoutTest, CommentAndCategoryEachStartALineOfTheirOwn) {
    Settings& s = settings();
    s.show_comment = s.show_category = 1;
    s.texts_on_new_line = 1;
    s.comments_first = 1;
    replace_text(file_at(test::kReadme).category, "Text");
    // The gap of two blanks is written before each break, so it stays at the end of the line that
    // the text leaves.
    EXPECT_EQ(entry(test::kReadme), "README   TXT  |Read me first  |Text");
    int lines = 0;
    // A file with neither text gets no break and no gap, even though texts are to start on a new
    // line.
    EXPECT_EQ(entry(test::kAbc, &lines), "ABC      TXT");
    EXPECT_EQ(lines, 1);
}

TEST_F(LayoutTest, AnIndentationWiderThanTheLineGivesEmptyContinuationLines) {
    Settings& s = settings();
    s.show_comment = s.show_subdir = s.show_category = 1;
    // An indentation of 100 on a line of 79 leaves continuation lines no room at all.
    s.wrap_indent = 100;
    s.max_wrapped_lines = 20;
    set_comment(test::kReadme, std::string(300, 'x').c_str());
    int lines = 0;
    std::string text = entry(test::kReadme, &lines);
    // The long word does not fit behind Root and moves down, where nothing can be placed. The text
    // must be given up after that one empty line; trying again would use up the 20 allowed lines
    // without placing a letter.
    EXPECT_EQ(text, "README   TXT  Root  |");
    EXPECT_EQ(lines, 2);
    s.texts_on_new_line = 1;
    replace_text(file_at(test::kReadme).category, "cat");
    text = entry(test::kReadme, &lines);
    // With new lines forced, category and comment each open one empty line, which makes three
    // lines with the first.
    EXPECT_EQ(text, "README   TXT  Root  ||");
    EXPECT_EQ(lines, 3);
}

// Whatever the settings and texts, no physical line is wider than its room, the
// entry has no more continuation lines than allowed, and it ends.
TEST_F(LayoutTest, EveryLineKeepsToItsRoomWhateverTheSettings) {
    // A fixed seed, with plain remainders instead of library distributions, gives the same rounds
    // on every run, so a failing round can be repeated.
    std::mt19937 random(42);
    Settings& s = settings();
    s.show_comment = s.show_category = s.show_subdir = s.show_archive = s.show_volume = 1;
    s.show_size = s.show_date = s.show_time = 1;
    for (int round = 0; round < 3000; ++round) {
        // The ranges are meant to collide: an indentation of up to 100 meets line widths from 0 to
        // 139, so continuation lines often have no room.
        s.wrap_indent = static_cast<uint16_t>(random() % 101);
        s.max_wrapped_lines = static_cast<uint16_t>(random() % 21);
        // Two rounds in three leave the text width at 0, so free wrapping is tried more often than
        // fixed fields. The archive and subdirectory widths are drawn the same way.
        s.text_width = static_cast<uint16_t>(random() % 3 ? 0 : random() % 90);
        s.archive_width = static_cast<uint16_t>(random() % 3 ? 0 : random() % 20);
        s.subdir_width = static_cast<uint16_t>(random() % 3 ? 0 : random() % 20);
        s.texts_on_new_line = random() % 2;
        s.first_text_delimiter = static_cast<uint16_t>(random() % 4);
        // Widths down to 0 are included, so even the fixed columns may have to be cut.
        const int width = static_cast<int>(random() % 140);
        output_target().line_width = static_cast<uint16_t>(width);
        std::string text;
        int len = static_cast<int>(random() % 1024);
        // About one character in six is a blank, which gives mostly short words and now and then a
        // run of blanks. There are no bars in the text, so a bar in the output can only be a
        // marker.
        for (int i = 0; i < len; ++i)
            text += random() % 6 ? static_cast<char>('a' + random() % 26) : ' ';
        // An archive member is used because it fills the archive column as well as the
        // subdirectory one.
        set_comment(test::kMemberB, text.c_str());
        replace_text(file_at(test::kMemberB).category, text.substr(0, random() % 65).c_str());
        int lines = 0;
        std::string out = entry(test::kMemberB, &lines);
        // The trace names the settings of a failing round, as the seed alone does not show them.
        SCOPED_TRACE(testing::Message() << "round " << round << " width " << width << " indent "
                                        << s.wrap_indent << " max " << s.max_wrapped_lines);
        std::vector<std::string> physical;
        size_t start = 0;
        // Splits at the markers and keeps empty pieces, so n markers give n+1 lines, the number
        // format_entry has to report.
        while (true) {
            size_t bar = out.find('|', start);
            physical.push_back(
                out.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        ASSERT_EQ(static_cast<int>(physical.size()), lines);
        // The first line does not count as a continuation line.
        ASSERT_LE(lines - 1, s.max_wrapped_lines);
        ASSERT_LE(static_cast<int>(physical[0].size()), width);
        // Continuation lines are held to the width less the indentation, since the text does not
        // contain the indentation itself. The lower bound of 0 covers an indentation wider than
        // the line, where the piece must be empty.
        for (size_t i = 1; i < physical.size(); ++i)
            ASSERT_LE(static_cast<int>(physical[i].size()), std::max(0, width - s.wrap_indent));
    }
}

}  // namespace
}  // namespace tv
