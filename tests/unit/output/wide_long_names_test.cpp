// Long names of records past the 65,535th (the Extended edition's catalogues):
// each output field reads the record it names, not one a word's width away.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "output/long_name_fields.h"
#include "platform/memory.h"

namespace tv {
namespace {

TEST(WideLongNames, TheFieldsOfARecordPastAWordAreItsOwn) {
    test::use_headless();
    // kNear works out as 69999 - 65536 = 4463, which is also what kFar becomes when cut to 16
    // bits. An index narrowed anywhere on the way would therefore fetch the near record's names,
    // and the two sets of names differ.
    constexpr uint32_t kFiles = 70000, kFar = 69999, kNear = kFar - 65536;
    test::make_wide_tables(kFiles + 1, 3, 2);
    test::add_test_disk("WIDE");
    Catalog& c = catalog();
    c.subdir_disks[1] = c.subdir_disks[2] = 0;
    c.subdir_paths[1] = mem::copy_text("\\NEAR");
    c.subdir_paths[2] = mem::copy_text("\\FAR");
    // Only directory 2 gets a long path. Directory 1 has none, so export_long_path(kNear) must
    // fall back to the short "\\NEAR".
    c.subdir_long_paths[2] = mem::copy_text("\\Far away");
    c.subdir_count = 3;
    for (uint32_t i = 0; i < kFiles; ++i) {
        FileRecord& f = c.file_table[i];
        std::strcpy(f.name, i == kFar ? "FARAWAY" : "NEAR");
        std::strcpy(f.ext, "TXT");
        f.parent = i == kFar ? 2 : 1;
    }
    c.file_table[kFar].long_name = mem::copy_text("far away.txt");
    c.file_table[kNear].long_name = mem::copy_text("near.text");
    c.file_count = kFiles;
    settings().show_long_names = 1;

    EXPECT_EQ(export_long_name(kFar), "far away.txt");
    EXPECT_EQ(export_long_path(kFar), "\\Far away");
    EXPECT_EQ(listed_path(kFar), "\\Far away");
    EXPECT_EQ(export_long_name(kNear), "near.text");
    EXPECT_EQ(export_long_path(kNear), "\\NEAR");
    // Switching the setting off must turn the same record back to its short directory path, so
    // listed_path has to consult it on each call.
    settings().show_long_names = 0;
    EXPECT_EQ(listed_path(kFar), "\\FAR");
}

}  // namespace
}  // namespace tv
