// Sorting: the key prompt, the order of files under each key and its special
// rules, and the index sort itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"
#include "output_fixture.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::OutputTest;

// The files of the SubsetList in order, as NAME.EXT (.ID entries as ".ID").
std::vector<std::string> listed() {
    // An .ID entry has an empty name, so it comes out as ".ID", and a file without extension keeps
    // the trailing dot, as in "DISK9.".
    std::vector<std::string> v;
    const Catalog& c = catalog();
    for (uint16_t i = 0; i < c.subset_count; ++i) {
        const FileRecord& f = file_at(c.subset[i]);
        v.push_back(std::string(f.name) + "." + f.ext);
    }
    return v;
}

// Fills the SubsetList with the identity order 0, 1, 2 and so on, overwriting whatever an earlier
// sort left there.
void select_everything() {
    Catalog& c = catalog();
    c.subset_count = c.file_count;
    for (uint16_t i = 0; i < c.file_count; ++i) c.subset[i] = i;
}

class SortTest : public OutputTest {
  protected:
    // Sorts every file by the keys typed at the prompt.
    int sort_by(const char* typed) {
        // The subset is reset before every sort, so a second sort in the same test cannot profit
        // from the order the first one left. The keys have to be queued before the prompt runs,
        // since it reads them from the terminal.
        select_everything();
        term->type(typed);
        return prompt_sort_keys(0);
    }
};

// The two .ID entries are added between the named files, so they can only end up in front by being
// moved there. Key -1 reverses the named files and leaves the .ID entries at the front.
TEST_F(SortTest, IdEntriesComeFirstInBothDirections) {
    test::make_tables(50, 10, 5);
    int d = test::add_test_disk("DISK");
    test::add_test_file(d, 0, "MIDDLE", "TXT");
    test::add_test_file(d, 0, "", "ID");
    test::add_test_file(d, 0, "ZETA", "TXT");
    test::add_test_file(d, 0, "ALPHA", "TXT");
    test::add_test_file(d, 0, "", "ID");
    ASSERT_EQ(sort_by("1\r"), 0);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{".ID", ".ID", "ALPHA.TXT", "MIDDLE.TXT", "ZETA.TXT"}));
    ASSERT_EQ(sort_by("-1\r"), 0);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{".ID", ".ID", "ZETA.TXT", "MIDDLE.TXT", "ALPHA.TXT"}));
}

// File indices follow the order of adding: Y is 0, the archive 1, its members B, A and X.ZIP 2 to
// 4, and on OTHER X.ZIP is 5 and W 6.
TEST_F(SortTest, AnArchiveComesRightBeforeItsMembersUnderKeys10_11_1) {
    test::make_tables(50, 10, 5);
    int d = test::add_test_disk("DISK");
    test::add_test_file(d, 0, "Y", "TXT");
    int zip = test::add_test_file(d, 0, "X", "ZIP");
    test::add_test_file(d, zip, "B", "TXT", 0, 0, 0, nullptr, nullptr, true);
    test::add_test_file(d, zip, "A", "TXT", 0, 0, 0, nullptr, nullptr, true);
    test::add_test_file(d, zip, "X", "ZIP", 0, 0, 0, nullptr, nullptr,
                        true);  // a member named like it
    int other = test::add_test_disk("OTHER");
    test::add_test_file(other, 0, "X", "ZIP");
    test::add_test_file(other, 0, "W", "TXT");
    for (const char* keys : {"10,11,1\r", "-10,-11,-1\r"}) {
        SCOPED_TRACE(keys);
        ASSERT_EQ(sort_by(keys), 0);
        std::vector<std::string> order = listed();
        // Gives the first match only, so it suits W.TXT and Y.TXT, which occur once. X.ZIP occurs
        // three times, which is why the archive is looked up by its index below.
        auto at = [&](const char* name) {
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        // The archive of disk DISK is index 1; find where its group starts.
        const Catalog& c = catalog();
        int archive_pos =
            static_cast<int>(std::find(c.subset, c.subset + c.subset_count, zip) - c.subset);
        // Keeps the reads at archive_pos + 1 to + 3 inside the seven entries: the position may be
        // 3 at most. An archive that is not found gives 7 and stops here too.
        ASSERT_LE(archive_pos + 3, c.subset_count - 1);
        // All three followers must have this archive as parent, so the X.ZIP of disk OTHER cannot
        // slip into the group although its name is the same.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(file_at(c.subset[archive_pos + i]).parent, zip);
        // The first character tells the direction: '1' is the ascending list, '-' the descending
        // one. Descending keys reverse the members among themselves, but the archive still stands
        // in front of them.
        if (keys[0] == '1') {
            EXPECT_EQ(order[archive_pos + 1], "A.TXT");
            EXPECT_EQ(order[archive_pos + 2], "B.TXT");
            EXPECT_EQ(order[archive_pos + 3], "X.ZIP");
            EXPECT_LT(at("W.TXT"), archive_pos);
            EXPECT_GT(at("Y.TXT"), archive_pos);
        } else {
            EXPECT_EQ(order[archive_pos + 1], "X.ZIP");
            EXPECT_EQ(order[archive_pos + 3], "A.TXT");
        }
    }
}

// Key 8 sorts by the last text argument and key 9 by the one before it; a nullptr there is a file
// without the text. The mixed case of "beta", "ALPHA" and "Gamma" matters: plain byte order would
// put "Gamma" before "beta".
TEST_F(SortTest, FilesWithoutTheTextGoFirstAscendingAndLastDescending) {
    test::make_tables(50, 10, 5);
    int d = test::add_test_disk("DISK");
    test::add_test_file(d, 0, "NONE1", "TXT");
    test::add_test_file(d, 0, "BETA", "TXT", 0, 0, 0, "x", "beta");
    test::add_test_file(d, 0, "ALPHA", "TXT", 0, 0, 0, nullptr, "ALPHA");
    test::add_test_file(d, 0, "GAMMA", "TXT", 0, 0, 0, "y", "Gamma");
    ASSERT_EQ(sort_by("8\r"), 0);
    std::vector<std::string> up = listed();
    EXPECT_EQ(up, (std::vector<std::string>{"NONE1.TXT", "ALPHA.TXT", "BETA.TXT", "GAMMA.TXT"}));
    ASSERT_EQ(sort_by("-8\r"), 0);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"GAMMA.TXT", "BETA.TXT", "ALPHA.TXT", "NONE1.TXT"}));
    // ALPHA and NONE1 both lack the text of key 9, so they tie and key 1 orders them by name. BETA
    // with "x" and GAMMA with "y" follow.
    ASSERT_EQ(sort_by("9,1\r"), 0);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"ALPHA.TXT", "NONE1.TXT", "BETA.TXT", "GAMMA.TXT"}));
}

// Each file is named after its disk, so the listed names show the disk order. As numbers 9 < 10 <
// 100; as text "DISK10" is a prefix of "DISK100", and both precede "DISK9" because '1' sorts
// before '9'.
TEST_F(SortTest, DiskNamesAsNumbersAndAsText) {
    test::make_tables(50, 10, 5);
    for (const char* disk : {"DISK100", "DISK9", "DISK10"}) {
        int d = test::add_test_disk(disk);
        test::add_test_file(d, 0, disk, "");
    }
    ASSERT_EQ(sort_by("4\r"), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"DISK9.", "DISK10.", "DISK100."}));
    ASSERT_EQ(sort_by("3\r"), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"DISK10.", "DISK100.", "DISK9."}));
}

// Runs on the fixture's own sample files. A zero in first place is accepted with result 0 but
// moves nothing, while a zero after key 1 leaves the sort by name in force.
TEST_F(SortTest, AFirstKeyOfZeroLeavesTheListUnsorted) {
    ASSERT_EQ(sort_by("0,1\r"), 0);
    const Catalog& c = catalog();
    for (uint16_t i = 0; i < c.subset_count; ++i) EXPECT_EQ(c.subset[i], i);
    ASSERT_EQ(sort_by("1,0\r"), 0);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < c.subset_count; ++i) names.push_back(file_at(c.subset[i]).name);
    // Together with the sorted check below, an empty name at position 3 means positions 0 to 3 are
    // all empty.
    EXPECT_EQ(names[3], "");  // the four .ID entries first
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(shown().find("Sorting..."), std::string::npos);
}

TEST_F(SortTest, BadKeyListsAreReportedAndAskedAgain) {
    // The waits flag marks the message that holds until a key is pressed; the others return to the
    // prompt at once. The list of 13 keys must report the count, even though its -1 also repeats
    // key 1.
    struct Case {
        const char* typed;
        const char* message;
        bool waits;
    } cases[] = {
        {"1,2,1\r", "Duplicate sort option 1", false},
        {"1,-13\r", "Illegal sort option -13", false},
        {"12\r", "Illegal sort option 12", false},
        {"1,2,3,4,5,6,7,8,9,10,11,-1,-2\r", "Too many sort keys", false},
        {"X\r", "Error, bad sort option X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        term->clear_stream();
        select_everything();
        term->type(c.typed);
        if (c.waits) term->push_key(' ');
        // The rejected text stays in the input line, so Home and Ctrl-End erase it before 2 is
        // typed as the new list.
        term->push_keys({key::kHome, key::kCtrlEnd, '2', key::kEnter});
        int beeps = term->beeps();
        EXPECT_EQ(prompt_sort_keys(0), 0);
        EXPECT_NE(shown().find(c.message), std::string::npos);
        EXPECT_GE(term->beeps() - beeps, 1);
        // Nothing of the rejected list may survive: after "1,2,1" the specification holds key 2
        // alone.
        EXPECT_EQ(sort_spec().key_count, 1);
        EXPECT_EQ(sort_spec().keys[0], 2);
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// Esc returns 1 and leaves the SubsetList alone; without a preset it also sets the first key to 0,
// which means unsorted.
TEST_F(SortTest, EscKeepsTheOrderAndAPresetPrefixStays) {
    select_everything();
    term->push_key(key::kEsc);
    EXPECT_EQ(prompt_sort_keys(0), 1);
    EXPECT_EQ(sort_spec().keys[0], 0);
    EXPECT_EQ(catalog().subset[1], 1);

    // With argument 2 the preset key 3 stays in first place and the typed keys follow it. The
    // typed -1 is stored as key 1 with direction -1.
    set_sort_keys({3});
    term->type("-1\r");
    EXPECT_EQ(prompt_sort_keys(2), 0);
    ASSERT_EQ(sort_spec().key_count, 2);
    EXPECT_EQ(sort_spec().keys[0], 3);
    EXPECT_EQ(sort_spec().keys[1], 1);
    EXPECT_EQ(sort_spec().directions[1], -1);
    EXPECT_NE(shown().find("3,"), std::string::npos);

    // After the duplicate is erased, Enter on the empty line is accepted and the preset key stands
    // alone.
    set_sort_keys({3});
    term->type("3\r");  // the prefix counts for duplicates
    term->push_keys({key::kHome, key::kCtrlEnd, key::kEnter});
    EXPECT_EQ(prompt_sort_keys(2), 0);
    EXPECT_NE(shown().find("Duplicate sort option 3"), std::string::npos);
    EXPECT_EQ(sort_spec().key_count, 1);

    set_sort_keys({3});
    term->push_key(key::kEsc);
    EXPECT_EQ(prompt_sort_keys(2), 1);
    EXPECT_EQ(sort_spec().key_count, 1);
}

// The backup disk's file is dated May, between January and September, so no order by date alone
// could put it first. The other two follow newest first, giving 1, 2, 0.
TEST_F(SortTest, TheBackupDiskGoesFirstWhateverTheDirection) {
    test::make_tables(50, 10, 5);
    int a = test::add_test_disk("A");
    int b = test::add_test_disk("B");
    test::add_test_file(a, 0, "SAME", "TXT", 0, dos_date(1993, 1, 1));
    test::add_test_file(b, 0, "SAME", "TXT", 0, dos_date(1993, 5, 1));
    test::add_test_file(a, 0, "SAME", "TXT", 0, dos_date(1993, 9, 1));
    selection_criteria().backup_disk = static_cast<uint16_t>(b);
    select_everything();
    set_sort_keys(kBackupSortKeys);
    // With argument 1 the preset keys are used as they are; no keys are queued for the prompt
    // here.
    EXPECT_EQ(prompt_sort_keys(1), 0);
    const Catalog& c = catalog();
    EXPECT_EQ(std::vector<int>(c.subset, c.subset + 3), (std::vector<int>{1, 2, 0}));
}

// An index of -1 stands for no previous file and never counts as a change. A zero in first place
// switches off the keys behind it, as it does for the sort.
TEST_F(SortTest, KeyChangedTestsTheKeysInForce) {
    set_sort_keys({3});
    EXPECT_FALSE(key_changed(-1, test::kReadme));
    EXPECT_FALSE(key_changed(test::kReadme, test::kAbc));
    EXPECT_TRUE(key_changed(test::kReadme, test::kBig));
    set_sort_keys({0, 3});
    EXPECT_FALSE(key_changed(test::kReadme, test::kBig));
}

// Subtracting the values would wrap: 0 - 3000000000 becomes 1294967296, a positive result for a
// smaller number. The difference of two comparisons is exactly -1, 0 or 1.
int compare_numbers(const uint32_t* a, const uint32_t* b) {
    return (*a > *b) - (*a < *b);
}
int compare_tens(const uint32_t* a, const uint32_t* b) {
    return (*a / 10 > *b / 10) - (*a / 10 < *b / 10);
}

TEST(SortIndices, SortsEveryShapeOfInput) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated from the n
    // and shape it prints.
    std::mt19937 random(1993);
    for (int n : {0, 1, 2, 6, 7, 8, 50, 1000, 16383}) {
        for (int shape = 0; shape < 5; ++shape) {
            std::vector<uint32_t> v(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                switch (shape) {
                    case 0:
                        v[i] = static_cast<uint32_t>(random());
                        break;
                    case 1:
                        v[i] = static_cast<uint32_t>(i);
                        break;
                    case 2:
                        v[i] = static_cast<uint32_t>(n - i);
                        break;
                    case 3:
                        v[i] = 7;
                        break;
                    default:
                        v[i] = static_cast<uint32_t>(random() % 3);
                        break;
                }
            }
            // Equal integers cannot be told apart, so std::sort is a valid reference even though
            // neither sort has to keep ties in order.
            std::vector<uint32_t> expected = v;
            std::sort(expected.begin(), expected.end());
            sort_indices(v.data(), static_cast<uint32_t>(n), compare_numbers);
            EXPECT_EQ(v, expected) << "n " << n << " shape " << shape;
        }
    }
}

TEST(SortIndices, OneEntryOrSixEqualEntriesStayAsTheyAre) {
    // Six entries that compare equal (the same tens) are left to the insertion
    // pass, which moves nothing that is not out of order.
    std::vector<uint32_t> six = {15, 12, 19, 11, 10, 13};
    // The full values differ although compare_tens sees them all as 1, so any swap among the ties
    // shows up here.
    const std::vector<uint32_t> before = six;
    sort_indices(six.data(), 6, compare_tens);
    EXPECT_EQ(six, before);
    uint32_t one = 5;
    sort_indices(&one, 1, compare_numbers);
    EXPECT_EQ(one, 5);
}

}  // namespace
}  // namespace tv
