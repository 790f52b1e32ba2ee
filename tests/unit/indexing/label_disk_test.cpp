// Writing volume labels: the labelling dialogue, the "Label disk" action and
// option L of the indexing run, checked against what mtools reads back.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "indexing/label_disk.h"
#include "platform/drives.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

class Labelling : public test::IndexingTest {
  protected:
    // A writable copy of an unlabelled image in drive A.
    std::string blank_disk() {
        std::string copy = scratch.copy(test::fat_image("disk720.img"), "blank.img");
        platform::map_drive('A', copy);
        return copy;
    }
    std::string mtools_label(const std::string& image) {
        return test::run_mtools("mlabel", image, "-s ::");
    }
    test::FatScratchDir scratch;
};

TEST_F(Labelling, AnUnlabelledDiskGetsALabelAndALabelIsRenamed) {
    std::string image = blank_disk();
    keys("work\r");
    HeapBlock name = label_disk("A:\\");
    ASSERT_TRUE(name);
    EXPECT_STREQ(name.get(), "WORK       ");
    EXPECT_EQ(count_of("Enter desired volume name: "), 1);
    EXPECT_EQ(count_of("New volume label WORK        written\n"), 1);
    keys("play\r");
    name = label_disk("A:\\");
    ASSERT_TRUE(name);
    EXPECT_EQ(count_of("Volume label changed to PLAY       \n"), 1);
    if (test::have_mtools()) {
        EXPECT_EQ(mtools_label(image), " Volume label is PLAY       \n");
    }
}

TEST_F(Labelling, NothingIsWrittenWithoutANameOrWhereNoLabelFits) {
    std::string image = blank_disk();
    for (const char* typed : {"\x1b", "\r"}) {
        keys(typed);
        EXPECT_FALSE(label_disk("A:\\"));
    }
    if (test::have_mtools()) {
        EXPECT_EQ(mtools_label(image), " Volume has no label\n");
    }
    // A directory drive takes no label.
    platform::map_drive('A', tree.root());
    keys("work\r ");
    EXPECT_FALSE(label_disk("A:\\"));
    EXPECT_EQ(count_of("Unable to write volume name"), 1);
}

TEST_F(Labelling, TheLabelDiskActionShowsThePresentLabelFirst) {
    platform::map_drive('B', scratch.copy(test::fat_image("disk360.img"), "small.img"));
    set_drive_letter(kLabelingDrive, 'B');
    keys("\x1b");
    label_disk_action();
    EXPECT_EQ(count_of("\nVolume name: SMALL      \nEnter desired volume name: "), 1);
    blank_disk();
    set_drive_letter(kLabelingDrive, 'A');
    keys("\x1b");
    label_disk_action();
    EXPECT_EQ(count_of("\nDisk is not labeled\nEnter desired volume name: "), 1);
}

// Option L of the indexing run writes the label and reads it back as the disk's
// name; Esc there ends the run.
TEST_F(Labelling, OptionLOfTheIndexingRun) {
    std::string image = blank_disk();
    keys(" L\x1b");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(catalog().disk_count, 0);
    EXPECT_EQ(count_of("Hit space bar"), 1);

    keys(" Lwork\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);
    EXPECT_STREQ(catalog().disk_table[0].name, "WORK       ");
    EXPECT_EQ(count_of("Name used but not written to disk"), 0);
    // The .ID entry has the new label's date.
    EXPECT_NE(file_at(0).date, 0);
    if (test::have_mtools()) {
        EXPECT_EQ(mtools_label(image), " Volume label is WORK       \n");
    }
}

}  // namespace
}  // namespace tv
