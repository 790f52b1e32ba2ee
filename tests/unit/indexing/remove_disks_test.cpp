// "Remove disks": by the label of the medium in the indexing drive (the sample
// changer, a FAT image, a folder) and by typed names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/program.h"
#include "indexing/remove_disks.h"
#include "platform/drives.h"
#include "support/fat_fixtures.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

const std::string kSamples = std::string(TV_SOURCE_DIR) + "/samples";

class RemoveDisks : public test::IndexingTest {
  protected:
    void SetUp() override {
        IndexingTest::SetUp();
        // UTILITIES, LETTERS, BLANK and ARCHIVES, indexed from the sample images.
        test::load_catalog(kSamples + "/SAMPLE.DIR");
        term->clear_stream();
    }
    static std::vector<std::string> disks() {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < catalog().disk_count; ++i) names.push_back(disk_at(i).name);
        return names;
    }
};

// Each Space takes the changer's next image: two labelled disks, then the one
// without a label, then the last.
TEST_F(RemoveDisks, SpaceReadsEachImageOfTheChangerInTurn) {
    platform::map_drive('A', kSamples + "/*.img");
    keys("   \r");
    remove_disks_dialogue();
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(disks(), (std::vector<std::string>{"BLANK      ", "ARCHIVES   "}));
    EXPECT_EQ(count_of("1-utils.img\nVolume UTILITIES   deleted"), 1);
    EXPECT_EQ(count_of("2-letters.img\nVolume LETTERS     deleted"), 1);
    EXPECT_EQ(count_of("3-blank.img\nNo volume name found\n"), 1);
    EXPECT_EQ(count_of("Hit space to read volume name from disk drive A, E to enter by\nhand "
                       "(^E mixed case), or ENTER to return to main menu: "),
              4);
    EXPECT_TRUE(catalog().changed);
}

TEST_F(RemoveDisks, AnImageLabelOrAFolderWithout) {
    platform::map_drive('A', test::fat_image("disk144.img"));  // "GAMES DISK"
    keys(" \r");
    remove_disks_dialogue();
    EXPECT_EQ(count_of("Volume GAMES DISK not found in database\n"), 1);
    platform::map_drive('A', tree.root());
    keys(" \r");
    remove_disks_dialogue();
    EXPECT_EQ(count_of("No volume name found\n"), 1);
    EXPECT_EQ(disks().size(), 4u);
    EXPECT_FALSE(catalog().changed);
}

TEST_F(RemoveDisks, TypedNamesInEitherCase) {
    test::add_test_disk("Mixed");
    keys("eletters\r");   // upper case forced
    keys("\x05Mixed\r");  // Ctrl-E: as typed
    keys("eblank\r");
    keys("eblank\r");  // only the first of a name goes per request
    keys("e\r");       // an empty name ends the dialogue
    remove_disks_dialogue();
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(disks(), (std::vector<std::string>{"UTILITIES  ", "ARCHIVES   "}));
    EXPECT_EQ(count_of("Enter name of volume to remove: "), 5);
    EXPECT_EQ(count_of("Volume BLANK" + std::string(6, ' ') + "not found in database\n"), 1);
    keys("x");
    remove_disks_dialogue();  // any other key ends it
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(disks().size(), 2u);
}

TEST_F(RemoveDisks, AnEmptyCatalogue) {
    test::make_tables(10, 5, 5);
    term->clear_stream();
    remove_disks_dialogue();
    EXPECT_EQ(count_of("No disks in database"), 1);
    EXPECT_EQ(count_of("Hit space"), 0);
}

}  // namespace
}  // namespace tv
