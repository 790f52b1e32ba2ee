// A disk indexed again: the old copy goes with its long names, and the disk after
// it keeps its own on its records and subdirectories as they move down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/memory.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

class LongNamesReindex : public test::IndexingTest {};

TEST_F(LongNamesReindex, TheOldCopysNamesGoAndTheNextDisksMoveWithItsRecords) {
    settings().ask_before_replacing = 0;
    const int64_t empty = mem::used_bytes();
    tree.file("keep.txt");
    tree.file("sub/x.txt");
    keys(" Ework\r\r");
    diskadd(IndexMode::Normal);
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 1);
    // The old copy's names, as a reader of the medium would have set them.
    for (uint16_t i = 0; i < c.file_count; ++i) {
        mem::release(c.file_table[i].long_name);
        c.file_table[i].long_name = mem::copy_text(("old " + std::to_string(i)).c_str());
    }
    for (uint16_t j = 1; j < c.subdir_count; ++j) {
        mem::release(c.subdir_long_paths[j]);
        c.subdir_long_paths[j] = mem::copy_text("old \\Sub");
    }
    int other = test::add_test_disk("OTHER");
    int s = test::add_test_subdir(other, "\\LONGDI~1");
    c.subdir_long_paths[s] = mem::copy_text("\\Long directory");
    int a = test::add_test_file(other, s, "LONGFI~1", "TXT");
    int b = test::add_test_file(other, 0, "PLAIN", "TXT");
    c.file_table[a].long_name = mem::copy_text("Long file name.txt");
    (void)b;

    keys(" Ework\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(c.disk_count, 2);
    EXPECT_STREQ(c.disk_table[0].name, "OTHER      ");
    // OTHER's records came first and kept their names; its subdirectory is entry 1.
    EXPECT_STREQ(c.file_table[0].name, "LONGFI~1");
    EXPECT_STREQ(c.file_table[0].long_name, "Long file name.txt");
    EXPECT_EQ(c.file_table[1].long_name, nullptr);
    EXPECT_EQ(c.file_table[0].parent, 1);
    EXPECT_STREQ(c.subdir_paths[1], "\\LONGDI~1");
    EXPECT_STREQ(c.subdir_long_paths[1], "\\Long directory");
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const char* n = c.file_table[i].long_name;
        EXPECT_FALSE(n && std::string(n).starts_with("old ")) << i;
    }
    for (uint16_t j = 0; j < 60; ++j) {
        const char* p = c.subdir_long_paths[j];
        EXPECT_FALSE(p && std::string(p).starts_with("old ")) << j;
    }
    EXPECT_EQ(catalog_fault(), "");
    free_catalog();
    make_root();
    EXPECT_EQ(mem::used_bytes(), empty) << "texts of the old copy stay allocated";
}

}  // namespace
}  // namespace tv
