// Indexing CD images: a changer over *.iso catalogues each disc under its volume
// identifier, with the long names' DOS names, the members of the archives and the
// sizes of the pictures on it; a damaged disc is a Sick Disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

std::string iso_fixture(const std::string& name) {
    return std::string(TV_FIXTURES_DIR) + "/iso/" + name;
}

std::string copy_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WalkIso : public test::IndexingTest {
  protected:
    void TearDown() override {
        platform::unmap_all_drives();
        test::IndexingTest::TearDown();
    }
};

TEST_F(WalkIso, AChangerOverCdImagesCataloguesEachDisc) {
    test::TempDir shelf;
    test::write_bytes(shelf.file("1-archives.iso"), copy_of(iso_fixture("archives.iso")));
    test::write_bytes(shelf.file("2-rock.iso"), copy_of(iso_fixture("rock.iso")));
    platform::map_drive('A', shelf.file("*.iso"));
    keys("  ");  // the two discs
    keys(" n");  // the changer is empty: give up
    diskadd(IndexMode::Normal);

    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 2);
    EXPECT_STREQ(c.disk_table[0].name, "ARCHIVES   ");
    EXPECT_STREQ(c.disk_table[1].name, "ROCK RIDGE ");
    EXPECT_EQ(c.disk_table[0].free_bytes, 0u);
    const std::string deep = "\\DEEP\\LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6\\LEVEL7";
    const std::vector<std::string> expected = {
        // The disc of archives and pictures: 7Z and TAR.GZ members, directories
        // among them with empty names.
        ".ID Root", "TREE.7Z Root", "  ", "  LONG FIL.TEX", "  UPPER.TXT", "  READ ME .TXT",
        "TREE.TGZ Root", "  ", "  READ ME .TXT", "  LONG FIL.TEX", "  UPPER.TXT", ".ID \\PICTURES",
        "PROG.JPG \\PICTURES", "RGB8.PNG \\PICTURES",
        // The Rock Ridge disc: long names' DOS names, the whole deep tree.
        ".ID Root", "FAR.TXT Root", "FUTURE.TXT Root", "LONGFI~1.TEX Root", "UPPER.TXT Root",
        ".ID \\DEEP", ".ID \\DEEP\\LEVEL2", ".ID \\DEEP\\LEVEL2\\LEVEL3",
        ".ID \\DEEP\\LEVEL2\\LEVEL3\\LEVEL4", ".ID \\DEEP\\LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5",
        ".ID \\DEEP\\LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6", ".ID " + deep,
        ".ID " + deep + "\\LEVEL8", ".ID " + deep + "\\LEVEL8\\LEVEL9",
        "BOTTOM.TXT " + deep + "\\LEVEL8\\LEVEL9", ".ID \\DOCS", "README~1.TXT \\DOCS"};
    EXPECT_EQ(test::record_lines(), expected);
    // The pictures' sizes are their categories.
    std::vector<std::string> categories;
    for (uint16_t i = 0; i < c.file_count; ++i)
        if (file_at(i).category) categories.emplace_back(file_at(i).category);
    EXPECT_NE(std::find(categories.begin(), categories.end(), "7x5x16777216"), categories.end());
    EXPECT_NE(std::find(categories.begin(), categories.end(), "33x17x256"), categories.end());
}

TEST_F(WalkIso, ACutImageIsASickDisk) {
    test::TempDir shelf;
    std::string rock = copy_of(iso_fixture("rock.iso"));
    test::write_bytes(shelf.file("cut.iso"), rock.substr(0, 30 * 2048));
    platform::map_drive('A', shelf.file("cut.iso"));
    keys(" ");   // the disc
    keys(" ");   // the Sick Disk notice
    keys("\r");  // no further disk
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);
    EXPECT_STREQ(catalog().disk_table[0].name, "Sick Disk  ");
}

}  // namespace
}  // namespace tv
