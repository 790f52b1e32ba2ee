// Today's disks indexed in the real program from the menu: a floppy image of
// long-named TAR, 7Z, RAR, CAB and ISO archives and PNG and JPEG pictures, and a
// CD image as the drive.  Every archive's members land in the catalogue and every
// picture carries its size.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

struct Disk {
    const char* image;  // below tests/fixtures
    const char* label;
    std::map<std::string, int> members;           // by archive
    std::map<std::string, std::string> pictures;  // categories
};

void PrintTo(const Disk& disk, std::ostream* os) {
    *os << disk.image;
}

const Disk kDisks[] = {
    {"archive_disk/moderndisk.img",
     "MODERN",
     {{"TREE.TAR", 4},
      {"TREETA~1.GZ", 4},
      {"TREE.TXZ", 4},
      {"TREETA~1.ZST", 4},
      {"TREE.7Z", 4},
      {"UNICODE4.RAR", 4},
      {"UNICODE5.RAR", 5},
      {"TREE.CAB", 3},
      {"TREE.ISO", 4},
      {"NOTEST~1.GZ", 0}},  // a compressed text: a plain file
     {{"GRADIENT.PNG", "7x5x16777216"},
      {"PHOTO~1.JPE", "9x4x16777216"},
      {"PROG.JPG", "33x17x256"}}},
    {"iso/archives.iso",
     "ARCHIVES",
     {{"TREE.TGZ", 4}, {"TREE.7Z", 4}},
     {{"RGB8.PNG", "7x5x16777216"}, {"PROG.JPG", "33x17x256"}}},
};

class ModernDisk : public ::testing::TestWithParam<Disk> {};

TEST_P(ModernDisk, MembersAndPictureSizesAreCatalogued) {
    const Disk& disk = GetParam();
    TallyvolRun run;
    SessionOptions options;
    options.env["TVLDRIVE_A"] = std::string(TV_FIXTURES_DIR) + "/" + disk.image;
    run.start_to_main_menu(options);
    ASSERT_NO_FATAL_FAILURE(run.index_one_disk(disk.label));
    ASSERT_NO_FATAL_FAILURE(run.save_and_quit());
    ASSERT_NO_FATAL_FAILURE(run.load_saved());
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 1);
    std::map<std::string, int> members;
    std::map<std::string, std::string> pictures;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        std::string name = std::string(f.name) + "." + f.ext;
        if (f.is_member()) {
            ASSERT_LT(f.parent, i);
            const FileRecord& a = c.file_table[f.parent];
            ++members[std::string(a.name) + "." + a.ext];
        } else if (f.category) {
            pictures[name] = f.category;
        } else if (disk.members.count(name)) {
            members.emplace(name, 0);
        }
    }
    EXPECT_EQ(members, disk.members);
    EXPECT_EQ(pictures, disk.pictures);
    reset_catalog();
}

INSTANTIATE_TEST_SUITE_P(Disks, ModernDisk, ::testing::ValuesIn(kDisks), [](const auto& info) {
    return std::string(info.index ? "Cd" : "Floppy");
});

}  // namespace
}  // namespace tv::e2e
