// Taking a disk out of the catalogue: its records go, everything after it is
// renumbered, and members still find their archives.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "platform/memory.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

// Removes disks from small catalogues with remove_disk and checks what is left in the file, disk
// and subdirectory tables. The call looks for a padded name from a given disk index on, returns 0
// when it removed a disk and 1 when none matched, and prints a line only on success. Since records
// refer to each other by index, the tests build known layouts and then follow disk and parent
// numbers to their shifted places.
class RemoveDisk : public test::ConsoleTest {
  protected:
    void SetUp() override {
        term = &test::use_headless(kMethodDos);
        test::make_tables(100, 20, 10);
    }
    std::string printed() const { return test::strip_controls(term->stream()); }
};

TEST_F(RemoveDisk, TheOnlyDisk) {
    int d = test::add_test_disk("ONLY");
    int s = test::add_test_subdir(d, "\\DOS");
    test::add_test_file(d, 0, "", "ID", 0, 0, 0, "the disk");
    test::add_test_file(d, s, "EDIT", "COM", 1, dos_date(1993, 3, 3), 0, "an editor", "TOOLS");
    int64_t used = mem::used_bytes();
    // The stored name is padded to 11 characters, so the seven blanks belong to the key.
    EXPECT_EQ(remove_disk("ONLY       ", "deleted", 0), 0);
    Catalog& c = catalog();
    EXPECT_EQ(c.file_count, 0);
    EXPECT_EQ(c.disk_count, 0);
    // Slot 0, the root, belongs to no single disk and outlives the last one.
    EXPECT_EQ(c.subdir_count, 1);
    EXPECT_STREQ(c.subdir_paths[0], "Root");
    EXPECT_TRUE(c.changed);
    EXPECT_LT(mem::used_bytes(), used);  // texts and path released
    EXPECT_EQ(printed(), "Volume ONLY        deleted");
}

// Disk 0 of three goes: the later disks' records move down with their disk
// numbers, members keep their archives and files their subdirectories.
TEST_F(RemoveDisk, TheFirstOfThree) {
    int a = test::add_test_disk("ALPHA"), b = test::add_test_disk("BETA"),
        g = test::add_test_disk("GAMMA");
    int sa = test::add_test_subdir(a, "\\A1");
    test::add_test_subdir(a, "\\A2");
    int sb = test::add_test_subdir(b, "\\B1");
    int sg = test::add_test_subdir(g, "\\G1");
    test::add_test_file(a, sa, "A", "TXT");
    test::add_test_file(a, 0, "B", "TXT");
    int zip = test::add_test_file(b, sb, "PACK", "ZIP");
    test::add_test_file(b, zip, "INSIDE", "TXT", 0, 0, 0, nullptr, nullptr, true);
    test::add_test_file(g, sg, "G", "TXT");
    test::add_test_file(g, 0, "ROOT", "TXT");
    // Set so that the call has something to clear: a list of record indices is stale once the
    // records move.
    catalog().previous_subset_valid = true;

    ASSERT_EQ(remove_disk("ALPHA      ", "deleted", 0), 0);
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 2);
    EXPECT_STREQ(c.disk_table[0].name, "BETA       ");
    EXPECT_STREQ(c.disk_table[1].name, "GAMMA      ");
    ASSERT_EQ(c.file_count, 4);
    ASSERT_EQ(c.subdir_count, 3);
    EXPECT_STREQ(c.subdir_paths[1], "\\B1");
    EXPECT_EQ(c.subdir_disks[1], 0);
    EXPECT_STREQ(c.subdir_paths[2], "\\G1");
    EXPECT_EQ(c.subdir_disks[2], 1);
    // For a member, parent is a file index, otherwise a subdirectory index. ALPHA takes two files
    // and two subdirectories with it, so PACK.ZIP moves from 2 to 0 and \B1 from 3 to 1.
    const FileRecord& member = c.file_table[1];
    EXPECT_TRUE(member.is_member());
    EXPECT_EQ(member.disk_number(), 0);
    EXPECT_EQ(member.parent, 0);  // PACK.ZIP, now record 0
    EXPECT_STREQ(c.file_table[member.parent].name, "PACK");
    EXPECT_EQ(c.file_table[0].parent, 1);
    EXPECT_EQ(c.file_table[2].disk, 1);
    EXPECT_EQ(c.file_table[2].parent, 2);
    EXPECT_EQ(c.file_table[3].parent, 0);  // the root stays the root
    EXPECT_FALSE(c.previous_subset_valid);
}

TEST_F(RemoveDisk, ADiskWithoutSubdirectoriesLeavesParentsAlone) {
    int a = test::add_test_disk("FLAT"), b = test::add_test_disk("TREE");
    test::add_test_file(a, 0, "A", "TXT");
    int s = test::add_test_subdir(b, "\\SUB");
    test::add_test_file(b, s, "B", "TXT");
    ASSERT_EQ(remove_disk("FLAT       ", "deleted", 0), 0);
    // The two kinds of index shift by different amounts: the record moves from 1 to 0, but no
    // subdirectory went, so parent keeps 1.
    EXPECT_EQ(catalog().file_table[0].parent, s);
    EXPECT_EQ(catalog().file_table[0].disk, 0);
}

TEST_F(RemoveDisk, TheNameIsComparedExactlyFromTheFirstIndexOn) {
    test::add_test_disk("TWIN");
    test::add_test_disk("TWIN");
    test::add_test_disk("Twin");
    test::add_test_file(1, 0, "SECOND", "TXT");
    // The search starts at index 1, so the first TWIN stays and the second goes with its file.
    EXPECT_EQ(remove_disk("TWIN       ", "replaced ", 1), 0);
    EXPECT_EQ(catalog().disk_count, 2);
    EXPECT_EQ(catalog().file_count, 0);
    // Cleared so that an empty stream proves the two failed calls printed nothing.
    term->clear_stream();
    EXPECT_EQ(remove_disk("TWIN       ", "deleted", 1), 1);  // only "Twin" is left from 1 on
    EXPECT_EQ(remove_disk("NONE       ", "deleted", 0), 1);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(catalog().disk_count, 2);
}

}  // namespace
}  // namespace tv
