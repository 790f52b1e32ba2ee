// The small routines every part relies on: names, patterns, .ID entries, limits,
// the first file of a disk, text replacement and the companion programs' numbers.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/catalog.h"
#include "catalog/db_format.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/names.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Runs small catalogue helpers on hand-made input and compares the results with values worked out
// beforehand. The RecordsTest cases start from tables for 1000 files and 5 disks, and record
// indices follow the order in which the test files are added. Some states, such as a nearly full
// table, are set directly in the shared catalogue instead of being built up. Memory failures are
// provoked by lowering the byte budget.
TEST(Names, SplitNameAndExtension) {
    struct Case {
        const char* text;
        const char* name;
        const char* ext;
    } cases[] = {
        {"README.TXT", "README", "TXT"},
        {"MAKEFILE", "MAKEFILE", ""},
        {"AB*", "AB*", "*"},
        {"*.*", "*", "*"},
        {"ABCDEFGHIJ.TXT", "ABCDEFGH", "TXT"},
        {".PROFILE", "", "PRO"},
        {"A.LONGEXT", "A", "LON"},
        {"ABCDEFGH*", "ABCDEFGH", "*"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        char name[9], ext[4];
        // A star ending a name without a dot also fills the extension: AB* gives AB* and *.
        // ABCDEFGH* loses its star in the name but still gets the extension *. The buffers hold 8
        // and 3 characters plus the terminator, so LONGEXT is cut to LON.
        split_name_ext(c.text, name, ext);
        EXPECT_STREQ(name, c.name) << c.text;
        EXPECT_STREQ(ext, c.ext) << c.text;
    }
}

TEST(Names, MatchPatterns) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*", "", true},        {"*", "ANYTHING", true},     {"READ?ME", "READXXME", false},
        {"*ME", "MEMO", true},  {"*LOG", "CHANGELOG", true}, {"*LOG", "LOGFILE", true},
        {"A??", "A", true},     {"A??", "AB", true},         {"A??", "ABC", true},
        {"A??", "ABCD", false}, {"ABC", "abc", true},        {"ABC", "ABCD", false},
        {"AB*", "ABXYZ", true}, {"*A?", "XA?Y", true},       {nullptr, "X", false},
        {"X", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match_name(c.pattern, c.text), c.match)
            << (c.pattern ? c.pattern : "null") << " " << (c.text ? c.text : "null");
}

class RecordsTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(1000, 10, 5);
    }
};

TEST_F(RecordsTest, IdEntriesAreEmptyNamedIdRecordsThatAreNoMembers) {
    int d = test::add_test_disk("D");
    int id = test::add_test_file(d, 0, "", "ID");
    int profile = test::add_test_file(d, 0, "", "PRO");  // .PROFILE
    int zip = test::add_test_file(d, 0, "ARC", "ZIP");
    // Name and extension are those of an .ID entry, so only the member flag tells this record
    // apart.
    int dir = test::add_test_file(d, zip, "", "ID", 0, 0, 0, nullptr, nullptr, true);  // a member
    EXPECT_TRUE(is_id_entry(file_at(static_cast<uint16_t>(id))));
    EXPECT_FALSE(is_id_entry(file_at(static_cast<uint16_t>(profile))));
    EXPECT_FALSE(is_id_entry(file_at(static_cast<uint16_t>(dir))));
}

TEST_F(RecordsTest, TheLastSlotStaysFreeAndTheLimitIsReported) {
    Catalog& c = catalog();
    // Setting the count skips 998 real additions. The next call takes slot 998; with 999 in use
    // the one after is refused, so index 999 stays free.
    c.file_count = 998;
    EXPECT_EQ(add_file(), 0);
    EXPECT_EQ(c.file_count, 999);
    term->push_key(' ');
    EXPECT_EQ(add_file(), 1);
    EXPECT_EQ(c.file_count, 999);
    EXPECT_TRUE(c.limit_reached);
    EXPECT_TRUE(screen_has("Reached limit of 1000 files"));
    c.disk_count = 5;
    term->push_key(' ');
    EXPECT_EQ(disk_room(), 1);
    EXPECT_TRUE(screen_has("Reached limit of 5 disks"));
}

TEST_F(RecordsTest, FirstFileOfADiskByBisection) {
    for (int d : {0, 0, 1, 1, 1, 3}) test::add_test_file(d, 0, "F", "X");
    // Records 0 to 5 are ordered by disk, which bisection needs. Disk 1 starts at index 2, after
    // the two records of disk 0.
    EXPECT_EQ(first_file_of_disk(1), 2);
    EXPECT_EQ(first_file_of_disk(3), 5);
    EXPECT_EQ(first_file_of_disk(0), 0);
    EXPECT_EQ(first_file_of_disk(2), 5);  // no files: the next disk's first
}

TEST_F(RecordsTest, ReplacingATextKeepsTheOldOneWhenTheCopyFails) {
    int d = test::add_test_disk("D");
    FileRecord& f =
        file_at(static_cast<uint16_t>(test::add_test_file(d, 0, "F", "X", 0, 0, 0, "old")));
    mem::set_budget(mem::used_bytes());
    EXPECT_FALSE(replace_text(f.comment, "a new comment"));
    EXPECT_STREQ(f.comment, "old");
    // A text of the same length is refused too when a copy would be.
    EXPECT_FALSE(replace_text(f.comment, "new"));
    EXPECT_STREQ(f.comment, "old");
    // With room for the copy it is taken, and the budget ends as it began.
    mem::set_budget(mem::used_bytes() + 4);
    const int64_t used = mem::used_bytes();
    // The copy is made before the old text goes, so both count for a moment: the new text needs 3
    // + 1 bytes, exactly the room given.
    EXPECT_TRUE(replace_text(f.comment, "new"));
    EXPECT_STREQ(f.comment, "new");
    EXPECT_EQ(mem::used_bytes(), used);
    mem::set_budget(mem::default_budget());
    EXPECT_TRUE(replace_text(f.comment, "a longer one"));
    EXPECT_STREQ(f.comment, "a longer one");
    // 13 bytes with the terminator replace 4, hence 9 more.
    EXPECT_EQ(mem::used_bytes(), used + 9);
    EXPECT_TRUE(replace_text(f.comment, ""));
    EXPECT_EQ(f.comment, nullptr);
}

TEST_F(RecordsTest, OutOfRangeReferencesLookUpAsNothing) {
    int d = test::add_test_disk("D");
    test::add_test_file(7, 3, "BAD", "DSK");
    test::add_test_file(d, 0, "Z", "ZIP");
    test::add_test_file(d, 40, "M", "TXT", 0, 0, 0, nullptr, nullptr,
                        true);  // archive beyond itself
    EXPECT_EQ(disk_of(file_at(0)), nullptr);
    EXPECT_EQ(subdir_path(3), nullptr);
    EXPECT_EQ(container_of(2), nullptr);
    EXPECT_EQ(container_path(2), nullptr);
    EXPECT_STREQ(container_path(1), "Root");
}

TEST(CompanionNumbers, StandardWordsCarryTheMemberFlagAndExtendedLongs) {
    test::use_headless();
    test::TempDir dir;
    std::string path = dir.file("N.BIN");
    {
        auto f = platform::open_file(path, platform::OpenMode::Write);
        EXPECT_EQ(put_number(*f, 0x8005, true), 0x8005);
        EXPECT_EQ(put_number(*f, 70000, false), 70000);
        f->close();
    }
    auto f = platform::open_file(path, platform::OpenMode::Read);
    // Bit 15 of the word comes back as bit 31, and the value 5 stays in the low bits.
    EXPECT_EQ(get_number(*f, true), static_cast<long>(0x80000005u));
    EXPECT_EQ(get_number(*f, false), 70000);
    EXPECT_EQ(get_number(*f, true), -1);  // end of file
}

}  // namespace
}  // namespace tv
