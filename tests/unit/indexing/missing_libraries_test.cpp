// Without libarchive or libiso9660 (a system where they are not installed, made
// here by loading a file that does not exist in their place): the archives they
// list are plain files, and a drive mapped to an ISO 9660 image is not ready,
// with the missing library named.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console/disk_errors.h"
#include "indexing/diskadd.h"
#include "platform/archive_library.h"
#include "platform/drives.h"
#include "platform/iso9660_library.h"
#include "platform/shared_library.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TV_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MissingLibraries : public test::IndexingTest {
  protected:
    void TearDown() override {
        set_libraries_missing(false);
        platform::unmap_all_drives();
        test::IndexingTest::TearDown();
    }
    static void set_libraries_missing(bool missing) {
        for (const char* soname : {platform::kArchiveSoname, platform::kIso9660Soname})
            platform::substitute_shared_library(
                soname, missing ? std::string("/nonexistent/") + soname : "");
    }
};

TEST_F(MissingLibraries, ArchivesArePlainFiles) {
    tree.file("TREE.7Z", fixture("archives/TREE.7Z"));
    tree.file("TREE.TGZ", fixture("archives/TREE.TGZ"));
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "loaded");
        set_libraries_missing(missing);
        test::make_tables(400, 60, 20);
        term->clear_stream();
        keys(" Etree\r\x1b");
        diskadd(IndexMode::Normal);
        std::vector<std::string> lines = test::record_lines();
        int members = 0;
        for (const std::string& line : lines) members += line.starts_with("  ");
        if (missing) {
            EXPECT_EQ(lines,
                      (std::vector<std::string>{".ID Root", "TREE.7Z Root", "TREE.TGZ Root"}));
            EXPECT_EQ(count_of("corrupted"), 0);
        } else {
            EXPECT_EQ(members, 8);  // the same files as archives, once the library loads
        }
    }
}

TEST_F(MissingLibraries, AnIsoImageIsADriveNotReady) {
    test::TempDir shelf;
    test::write_bytes(shelf.file("rock.iso"), fixture("iso/rock.iso"));
    platform::map_drive('A', shelf.file("rock.iso"));
    set_libraries_missing(true);
    EXPECT_EQ(platform::iso9660_library(), nullptr);
    keys("n");
    EXPECT_EQ(drive_ready("A:\\"), 1);
    EXPECT_EQ(count_of("Error reading drive A:, is disk properly inserted?"), 1);
    EXPECT_EQ(count_of("cannot load libiso9660.so.11: cannot open shared object file"), 1);

    set_libraries_missing(false);
    term->clear_stream();
    EXPECT_EQ(drive_ready("A:\\"), 0);
    EXPECT_EQ(count_of("Error reading drive"), 0);
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
