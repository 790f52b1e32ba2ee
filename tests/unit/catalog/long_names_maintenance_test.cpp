// Long names through disk maintenance: removing a disk and purging duplicates
// leave every other record's long name and every other subdirectory's long path
// on their own entries, and release those of the disks that go.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/maintenance.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "platform/memory.h"

namespace tv {
namespace {

// A disk with a subdirectory, a plain file there, an archive and a member in the
// root, each with a long name made of the disk's tag.
void add_named_disk(const char* disk, const std::string& tag, uint16_t date) {
    Catalog& c = catalog();
    int d = test::add_test_disk(disk, date);
    int s = test::add_test_subdir(d, "\\SUB");
    c.subdir_long_paths[s] = mem::copy_text(("\\Sub of " + tag).c_str());
    int plain = test::add_test_file(d, s, "FILE", "TXT", 1);
    int zip = test::add_test_file(d, 0, "PACK", "ZIP", 2);
    int member = test::add_test_file(d, zip, "IN", "TXT", 3, dos_date(1993, 3, 3), 0, nullptr,
                                     nullptr, true);
    test::add_test_file(d, 0, "SHORT", "TXT", 4);  // no long name
    for (auto [i, what] : {std::pair{plain, "file"}, {zip, "pack"}, {member, "member"}})
        c.file_table[i].long_name = mem::copy_text((tag + " " + what).c_str());
}

// "DISK NAME.EXT long name" for every record, "DISK path long path" for every
// subdirectory: what must survive a removal unchanged.
std::multimap<std::string, std::string> named_entries() {
    const Catalog& c = catalog();
    std::multimap<std::string, std::string> m;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        std::string where = c.disk_table[f.disk_number()].name;
        if (f.is_member()) where += std::string(" in ") + c.file_table[f.parent].name;
        m.emplace(where + " " + f.name + "." + f.ext, f.long_name ? f.long_name : "-");
    }
    for (uint16_t j = 1; j < c.subdir_count; ++j)
        m.emplace(std::string(c.disk_table[c.subdir_disks[j]].name) + " " + c.subdir_paths[j],
                  c.subdir_long_paths[j] ? c.subdir_long_paths[j] : "-");
    return m;
}

class LongNamesMaintenance : public test::ConsoleTest {
  protected:
    void SetUp() override {
        term = &test::use_headless(kMethodDos);
        test::make_tables(100, 20, 10);
    }
};

TEST_F(LongNamesMaintenance, RemovingADiskMovesTheOthersNamesWithTheirRecords) {
    struct Case {
        const char* what;
        const char* removed;
    } cases[] = {{"the first", "ONE"}, {"the middle", "TWO"}, {"the last", "THREE"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::make_tables(100, 20, 10);
        const int64_t empty = mem::used_bytes();
        // The catalogue as it should be afterwards, and its heap.
        for (const char* disk : {"ONE", "TWO", "THREE"})
            if (std::string(disk) != k.removed) add_named_disk(disk, disk, dos_date(1993, 3, 1));
        const auto expected = named_entries();
        const int64_t expected_heap = mem::used_bytes() - empty;

        test::make_tables(100, 20, 10);
        for (const char* disk : {"ONE", "TWO", "THREE"})
            add_named_disk(disk, disk, dos_date(1993, 3, 1));
        char name[12];
        std::snprintf(name, sizeof name, "%-11s", k.removed);
        ASSERT_EQ(remove_disk(name, "deleted", 0), 0);
        EXPECT_EQ(named_entries(), expected);
        EXPECT_EQ(mem::used_bytes() - empty, expected_heap) << "the removed disk's texts stay";
        EXPECT_EQ(catalog_fault(), "");
    }
}

TEST_F(LongNamesMaintenance, ThePurgeKeepsTheSurvivorsNames) {
    const int64_t empty = mem::used_bytes();
    add_named_disk("OTHER", "other", dos_date(1993, 3, 2));
    add_named_disk("BACKUP", "newest", dos_date(1993, 3, 5));
    const auto expected = named_entries();
    const int64_t expected_heap = mem::used_bytes() - empty;

    test::make_tables(100, 20, 10);
    add_named_disk("BACKUP", "old", dos_date(1993, 3, 1));
    add_named_disk("OTHER", "other", dos_date(1993, 3, 2));
    add_named_disk("BACKUP", "newest", dos_date(1993, 3, 5));
    add_named_disk("BACKUP", "middle", dos_date(1993, 3, 3));
    purge_dups();
    EXPECT_EQ(named_entries(), expected);
    EXPECT_EQ(mem::used_bytes() - empty, expected_heap) << "the purged disks' texts stay";
    EXPECT_EQ(catalog_fault(), "");
}

}  // namespace
}  // namespace tv
