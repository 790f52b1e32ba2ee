// File selection: the options and their answers, typed on the headless console,
// against the sample catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "output/selection/selection.h"
#include "output_fixture.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::OutputTest;
using namespace test;  // the sample file indices

// Drives select_files with scripted keys and compares the resulting list of file indices with the
// expected one. Called with 0 it shows the menu and reads an option line; called with 1 it takes
// the options stored by set_options. It then asks for the answers the options need, returns 0 with
// the result in the catalogue's subset, or returns 1 when cancelled, refused or left without a
// match. The subset, its valid flag, the settings and the selection criteria are shared and
// survive from one call to the next, so cases in a loop have to clear what an earlier case could
// leave behind.
std::vector<int> all_files() {
    std::vector<int> v;
    for (int i = 0; i < kSampleFiles; ++i) v.push_back(i);
    return v;
}

// Keeps ascending index order, which matters because the vectors are compared element by element.
std::vector<int> all_except(std::initializer_list<int> left_out) {
    std::vector<int> v;
    for (int i = 0; i < kSampleFiles; ++i)
        if (std::find(left_out.begin(), left_out.end(), i) == left_out.end()) v.push_back(i);
    return v;
}

struct SelectCase {
    const char* name;
    const char* typed;  // the option line and the answers, '\r' for Enter
    // Listed in the order the selection yields them; the same files in another order would fail.
    std::vector<int> selected;
};

// A file must pass every option on the line, so 17,14 and 14,17 agree. A minus sign reverses a
// match, but for options that set a bound it marks the upper end, which is itself excluded: 8,-8
// with 2 and 3 takes disk names whose number is at least 2 and below 3, which is FLOPPY2 alone.
// Options 1 and 17 collect a list of answers that an empty one ends, hence the double Enter in
// those rows.
TEST_F(OutputTest, OptionsAndTheirAnswersSelectTheRightFiles) {
    const SelectCase cases[] = {
        {"empty option line: every file, .ID entries too", "\r", all_files()},
        {"9 with an empty answer: files without a comment", "9\r\r",
         all_except({kFloppyId, kReadme, kNotes})},
        {"-9 with an empty answer rejects nothing", "-9\r\r", all_files()},
        {"9 with a pattern", "9\r*FIRST\r", {kReadme}},
        {"10 with * : files with a category", "10\r*\r", {kGuide}},
        {"3 FLOPPY is padded and matches that volume only",
         "3\rFLOPPY\r",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"3 FLOP* matches both volumes",
         "3\rFLOP*\r",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"-3 FLOP*", "-3\rFLOP*\r", {kWorkId, kNotes}},
        {"7 and -7 select a half-open range of disks",
         "7,-7\rFLOPPY2\rWORK\r",
         {11, 12, 13, 14, 15, 16, 17}},
        {"12 with the defaults leaves out one byte over 10000000", "12\r\r\r", all_except({kBig})},
        {"12 with typed limits", "12\r4000\r5000\r", {kProg, kGif, kBmp, kPcx, kTif}},
        {"4 and -4 select from ABC up to, not including, ABD", "4,-4\rABC\rABD\r", {kAbc, kAbcz}},
        {"17,14 finds READ on the disk but not in the archive", "17,14\rREAD\r\r", {kReadme}},
        {"14,17 gives the same", "14,17\rREAD\r\r", {kReadme}},
        {"17 looks in names, extensions, comments and categories",
         "17\rMANU\rDOC\r,B\r\r",
         {kFloppyId, kGuide, kNotes}},
        {"15: archives, members and the image extensions",
         "15\r",
         {kProg, kMemberReadme, kMemberB, kGif, kBmp, kPcx, kTif}},
        {"16: an archive and its members by name",
         "16\rPROG.ARJ\r",
         {kProg, kMemberReadme, kMemberB}},
        {"1 with a spec list", "1\r*.DAT\r\r", {kBig, kExact}},
        {"-1 with a spec list",
         "-1\r*.TXT\rPIC.*\r\r",
         {kFloppyId, kDocsId, kGuide, kProg, kFloppy2Id, kBig, kExact, kWorkId}},
        {"2 matches the container's directory",
         "2\r\\DOCS\r",
         {kDocsId, kGuide, kProg, kMemberReadme, kMemberB}},
        {"8 and -8 by the number in the disk name", "8,-8\r2\r3\r", {11, 12, 13, 14, 15, 16, 17}},
        {"11 by date", "11\r12/24/92\r12/31/92\r", {kGuide}},
        {"13 leaves out the configured exceptions", "13\r", all_except({kAbc})},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old list is freed before its pointer is overwritten. The single entry ABC.TXT
        // matters to the row for option 13, which must leave out kAbc.
        free_spec_list(settings().exceptions);
        settings().exceptions = new_spec_entry("ABC", "TXT");
        term->type(c.typed);
        EXPECT_EQ(select_files(0), 0);
        EXPECT_EQ(subset(), c.selected);
        // No key left over means that the options asked exactly the questions scripted, since an
        // additional question would have run out of keys.
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_TRUE(catalog().previous_subset_valid);
    }
}

TEST_F(OutputTest, IdEntriesAreLeftOutWhenTheCallerExcludesThem) {
    // The flag is set by the calling code, not typed, so even an empty option line, which
    // otherwise takes every file, drops the four .ID entries.
    selection_criteria().exclude_id_entries = true;
    term->type("\r");
    EXPECT_EQ(select_files(0), 0);
    EXPECT_EQ(subset(), all_except({kFloppyId, kDocsId, kFloppy2Id, kWorkId}));
}

TEST_F(OutputTest, TheCountOfSelectedFilesIsReported) {
    term->type("1\r*.DAT\r\r");
    select_files(0);
    EXPECT_NE(shown().find("2 files match selection criteria"), std::string::npos);
}

// Faults are found at different stages. In "3,-" the lone minus is reported before option 3 asks
// anything, so the script holds no answer for it. In "1,1" the repeat is noticed after the first 1
// has been answered, so its answers must be typed. 65537 is 65536 + 1 and would pass as option 1
// if it were cut to 16 bits. The long row of zeros reports the excess count, not a duplicate.
TEST_F(OutputTest, BadOptionListsAreReportedAndEditedAgain) {
    struct Case {
        const char* typed;  // the bad list, then what it takes to reach the message
        const char* message;
    } cases[] = {
        {"19\r", "Illegal selection option 19"},
        {"-11\r", "Illegal selection option -11"},
        {"65537\r", "Illegal selection option 65537"},
        {"18\r", "Illegal selection option 18"},  // no previous subset yet
        {"1,1\r*.TXT\r\r", "Duplicate selection option 1"},
        {"X\r", "Error, bad selection option X"},
        {"3,-\r", "Error, bad selection option -"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r",
         "Too many selection options"},
        {"0,0\r", "Duplicate selection option 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case ends with a successful selection, which makes option 18 legal; without this
        // line its row would depend on the order of the table.
        catalog().previous_subset_valid = false;
        term->clear_stream();
        term->type(c.typed);
        // The line is edited again: clear it and accept all files.
        term->push_key(key::kCtrlEnd);
        term->push_key(key::kEnter);
        // The counter runs on across cases, so the value before the call is subtracted afterwards.
        int beeps = term->beeps();
        EXPECT_EQ(select_files(0), 0);
        EXPECT_NE(shown().find(c.message), std::string::npos);
        EXPECT_GE(term->beeps() - beeps, 1);
        EXPECT_EQ(subset(), all_files());
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// After a refusal the entry starts again from the "Selection list" setting, not
// from the refused text.
TEST_F(OutputTest, ARefusedListIsEnteredAgainFromTheSetting) {
    // Typing replaces the setting's text character by character: X over "15" leaves "X5", which is
    // the text in the message, while "19" covers both digits.
    std::strcpy(settings().selection_list, "15");
    struct Case {
        const char* typed;  // typed over the setting's text
        const char* message;
    } cases[] = {
        {"X\r", "Error, bad selection option X5"},
        {"19\r", "Illegal selection option 19"},
        {"1,1\r*.TXT\r\r", "Duplicate selection option 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        term->clear_stream();
        term->type(c.typed);
        // Enter alone now accepts "15", so the images and archives are selected. Had the refused
        // text stayed in the line, this key would submit it a second time.
        term->push_key(key::kEnter);  // the setting's list as it is
        EXPECT_EQ(select_files(0), 0);
        EXPECT_NE(shown().find(c.message), std::string::npos);
        EXPECT_EQ(subset(),
                  (std::vector<int>{kProg, kMemberReadme, kMemberB, kGif, kBmp, kPcx, kTif}));
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

TEST_F(OutputTest, SuffixesAfterTheDigitsAreIgnored) {
    term->type("14x, 15\r");
    EXPECT_EQ(select_files(0), 0);
    // The x and the blank are skipped, leaving options 14 and 15: the files of option 15 without
    // the two archive members.
    EXPECT_EQ(subset(), (std::vector<int>{kProg, kGif, kBmp, kPcx, kTif}));
}

TEST_F(OutputTest, CancelledSelectionsLeaveTheSubsetAlone) {
    // A successful selection comes first, so that there is a subset and a valid flag for the
    // cancelled ones to preserve.
    term->type("15\r");
    ASSERT_EQ(select_files(0), 0);
    const std::vector<int> before = subset();
    struct Case {
        const char* name;
        // Key codes are used in place of a string because the cases mix characters with special
        // keys such as Esc.
        std::vector<uint16_t> keys;
    } cases[] = {
        {"Esc at the option line", {key::kEsc}},
        {"8 answered empty", {'8', key::kEnter, key::kEnter}},
        {"-8 answered with no number", {'-', '8', key::kEnter, 'x', key::kEnter}},
        {"16 answered empty", {'1', '6', key::kEnter, key::kEnter}},
        {"Esc in a pattern", {'3', key::kEnter, 'A', key::kEsc}},
        {"Esc in the search strings", {'1', '7', key::kEnter, 'A', key::kEnter, key::kEsc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        term->clear_stream();
        for (uint16_t k : c.keys) term->push_key(k);
        EXPECT_EQ(select_files(0), 1);
        EXPECT_EQ(subset(), before);
        EXPECT_TRUE(catalog().previous_subset_valid);
        // Giving up is different from finding nothing: an empty result shows this message and
        // makes the previous subset unusable.
        EXPECT_EQ(shown().find("No files match"), std::string::npos);
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

TEST_F(OutputTest, SelectingFromThePreviousSubsetRefinesItInItsOrder) {
    term->type("3\rFLOP*\r");
    ASSERT_EQ(select_files(0), 0);
    Catalog& c = catalog();
    // Reversing the subset makes its order differ from the catalogue's, so the expected result
    // shows that option 18 walks the subset and not the files.
    std::reverse(c.subset, c.subset + c.subset_count);
    // The mark is a bit added to the file index in the same entry. Option 18 has to ignore it, or
    // the entry would no longer name kTif.
    c.subset[0] |= kPageStart;  // a page mark left by a screen listing
    term->type("18,-1\r*.TXT\r*.ID\r\r");
    ASSERT_EQ(select_files(0), 0);
    EXPECT_EQ(subset(), (std::vector<int>{kTif, kPcx, kBmp, kGif, kExact, kBig, kProg, kGuide}));
    EXPECT_NE(shown().find("18 - select from previous subset"), std::string::npos);
}

TEST_F(OutputTest, AnEmptyResultForbidsThePreviousSubsetNextTime) {
    term->type("3\rNOSUCH\r ");  // the key after the message
    EXPECT_EQ(select_files(0), 1);
    EXPECT_NE(shown().find("No files match selection criteria"), std::string::npos);
    EXPECT_FALSE(catalog().previous_subset_valid);
    term->clear_stream();
    term->type("18\r");
    // Option 18 is refused and the line is edited again, so the script clears it and leaves with
    // Esc; that is why the call returns 1.
    term->push_keys({key::kCtrlEnd, key::kEsc});
    EXPECT_EQ(select_files(0), 1);
    EXPECT_NE(shown().find("Illegal selection option 18"), std::string::npos);
    // The menu offers option 18 just when the previous subset is valid, in contrast to the test
    // above.
    EXPECT_EQ(shown().find("18 - select from previous subset"), std::string::npos);
}

TEST_F(OutputTest, PresetListsSkipTheMenuAndRefuseBadOptions) {
    set_options({17});
    term->type("NOTES\r\r");
    EXPECT_EQ(select_files(1), 0);
    EXPECT_EQ(subset(), std::vector<int>{kNotes});
    EXPECT_EQ(shown().find("Available selection options"), std::string::npos);

    // A preset list cannot be edited, so the duplicate ends the call with 1 where the typed line
    // would be asked for again. The first 1 still takes its answers before the second is refused.
    set_options({1, 1});
    term->type("*.*\r\r");
    EXPECT_EQ(select_files(1), 1);
    EXPECT_NE(shown().find("Duplicate selection option 1"), std::string::npos);

    // An empty preset list: "What?" after the waiting keys are thrown away (so the
    // scripted key after it is gone too, and the key wait runs out of keys).
    set_options({});
    term->push_key(' ');
    // The exception comes from the scripted console when a key is awaited and none is queued,
    // which shows that the waiting blank was discarded.
    EXPECT_THROW(select_files(1), platform::OutOfKeys);
    EXPECT_NE(shown().find("What?"), std::string::npos);
}

TEST_F(OutputTest, ListAnswersAreKeptAndAskedAgainWhileEmpty) {
    // An empty spec list is asked for again; the list typed is kept for next time.
    term->type("1\r\r*.DAT\r\r");
    ASSERT_EQ(select_files(0), 0);
    const SpecEntry* kept = selection_criteria().spec_list;
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->name, "*");
    EXPECT_STREQ(kept->ext, "DAT");
    // Search strings too, each stored with a leading '*'.
    term->type("17\r\rNOTES\r\r");
    ASSERT_EQ(select_files(0), 0);
    ASSERT_NE(selection_criteria().search_list, nullptr);
    EXPECT_STREQ(selection_criteria().search_list->text, "*NOTES");
    // The per-selection texts never outlive the selection.
    EXPECT_EQ(selection_criteria().disk_pattern, nullptr);
}

// A record whose disk, archive or directory cannot be found fails a pattern, even "*". The
// reversed option then accepts it: -3 with WORK drops kWorkId but keeps kNotes, although its disk
// is lost. kMemberB also fails options 2 and 6, because a member's directory is reached through
// its archive.
TEST_F(OutputTest, DamagedRecordsAreJudgedWithoutReadingOutsideTheTables) {
    FileRecord& lost_disk = file_at(kNotes);
    // The three records stay damaged for the whole table, so each row must allow for all of them.
    lost_disk.disk = 9;  // no such disk
    FileRecord& lost_archive = file_at(kMemberB);
    lost_archive.parent = 150;  // beyond the files: not before its member
    FileRecord& lost_dir = file_at(kGuide);
    lost_dir.parent = 40;  // no such subdirectory
    struct Case {
        const char* typed;
        std::vector<int> selected;
    } cases[] = {
        {"3\r*\r", all_except({kNotes})},           {"-3\rWORK\r", all_except({kWorkId})},
        {"16\r*.*\r", all_except({kMemberB})},      {"2\r*\r", all_except({kGuide, kMemberB})},
        {"6\rA\r", all_except({kGuide, kMemberB})}, {"8\r0\r", all_files()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        term->type(k.typed);
        EXPECT_EQ(select_files(0), 0);
        EXPECT_EQ(subset(), k.selected);
    }
}

// The digits are read as decimal, so 012 is 12, and reading stops at the first other character, so
// A1B2 gives 1. A number too large for 32 bits is held at INT32_MAX instead of wrapping.
TEST(DiskNameNumber, ReadsTheFirstRunOfDigits) {
    struct Case {
        const char* name;
        int32_t number;
    } cases[] = {
        {"DISK012    ", 12}, {"WORK       ", 0}, {"A1B2", 1}, {"99999999999", INT32_MAX}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(disk_name_number(c.name), c.number) << c.name;
    // A null name counts as 0, just like a name without digits.
    EXPECT_EQ(disk_name_number(nullptr), 0);
}

}  // namespace
}  // namespace tv
