// Writing volume labels into images: the root-directory entry and the boot
// sector's copy, read back by this volume and by mtools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"

namespace tv::platform {
namespace {

using test::fat_image;

// Tests here copy a fixture image into a scratch directory, call write_label() on the opened
// volume, then check the outcome through several independent views: the volume's own answer, raw
// bytes of the file and, where installed, mtools. A listing taken by root_listing() before the
// write is compared with one taken afterwards, so a label that disturbed another root entry would
// show up. The guard is installed before each test and removed after it, since some tests read
// critical_error_code().
class FatImageLabel : public ::testing::Test {
  protected:
    void SetUp() override { install_guard(); }
    void TearDown() override { remove_guard(); }

    // The label mtools reads from the image, or "" without mtools.
    static std::string mlabel_says(const std::string& image) {
        return test::have_mtools() ? test::run_mtools("mlabel", image, "-s ::") : "";
    }

    // The label and listing after write_label(), from a fresh look at the file.
    static void expect_label(const std::string& image, const char* name11,
                             const std::vector<std::string>& listing) {
        auto v = open_fat_image(image);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_NE(v, nullptr);
        VolumeLabel label;
        ASSERT_TRUE(v->label(label));
        EXPECT_STREQ(label.name, name11);
        // Written now: today's date, or yesterday's just after midnight.
        std::time_t now = std::time(nullptr);
        std::tm today{}, yesterday{};
        std::time_t before = now - 86400;
        localtime_r(&now, &today);
        localtime_r(&before, &yesterday);
        // tm_year counts from 1900 and tm_mon from 0: 94 and 4 become 1994 and 5.
        auto date_of = [](const std::tm& tm) {
            return test::dos_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        };
        EXPECT_TRUE(label.date == date_of(today) || label.date == date_of(yesterday))
            << std::hex << label.date;
        std::vector<FoundEntry> entries;
        ASSERT_TRUE(v->list("", entries));
        EXPECT_EQ(test::describe(entries), listing);
        std::string said = mlabel_says(image);
        if (!said.empty()) {
            // name11 keeps its padding, so trailing spaces must match too.
            EXPECT_EQ(said, " Volume label is " + std::string(name11) + "\n");
        }
    }

    static std::vector<std::string> root_listing(const std::string& image) {
        auto v = open_fat_image(image);
        std::vector<FoundEntry> entries;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A null volume
        // records a failure and gives an empty listing.
        EXPECT_TRUE(v != nullptr && v->list("", entries));
        return test::describe(entries);
    }

    static std::string boot_label(const std::string& image, size_t offset) {
        return test::read_host_file(image).substr(offset, 11);
    }
};

TEST_F(FatImageLabel, CreatesALabelOnAnUnlabelledDisk) {
    test::FatScratchDir dir;
    std::string image = dir.copy(fat_image("disk720.img"), "disk.img");
    const auto listing = root_listing(image);
    {
        // The inner block closes this volume before expect_label() opens the file again.
        auto v = open_fat_image(image);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->write_label("WORK"));
        VolumeLabel label;
        ASSERT_TRUE(v->label(label));  // the open volume sees it at once
        // Four letters and seven spaces fill the 11-byte field.
        EXPECT_STREQ(label.name, "WORK       ");
    }
    expect_label(image, "WORK       ", listing);
    EXPECT_EQ(boot_label(image, 0x2B), "WORK       ");
    EXPECT_EQ(critical_error_code(), 0);
}

// Renaming replaces the label entry; were a second one made, the first would
// still be read.
TEST_F(FatImageLabel, RenamesAnExistingLabel) {
    test::FatScratchDir dir;
    std::string image = dir.copy(fat_image("disk144.img"), "disk.img");
    const auto listing = root_listing(image);
    // Each pass opens the image anew, so the second write has to find the first label on the disk.
    // "SECOND NAME" is exactly 11 characters, the longest that fits.
    for (const char* name : {"FIRST", "SECOND NAME"}) {
        auto v = open_fat_image(image);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->write_label(name));
    }
    expect_label(image, "SECOND NAME", listing);
    EXPECT_EQ(boot_label(image, 0x2B), "SECOND NAME");
}

// A disk without a parameter block has no boot-sector copy of the label.
TEST_F(FatImageLabel, EarlyFloppyGetsOnlyTheDirectoryEntry) {
    test::FatScratchDir dir;
    std::string image = dir.copy(fat_image("nobpb160.img"), "disk.img");
    const auto listing = root_listing(image);
    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->write_label("OLD DISK"));
    // The first volume is still open here, so the label must reach the file without waiting for it
    // to close.
    auto fresh = open_fat_image(image);
    ASSERT_NE(fresh, nullptr);
    VolumeLabel label;
    ASSERT_TRUE(fresh->label(label));
    EXPECT_STREQ(label.name, "OLD DISK   ");
    EXPECT_EQ(root_listing(image), listing);
    // The blank first sector must stay blank; a label copied to 0x2B would show here.
    EXPECT_EQ(test::read_host_file(image).substr(0, 512), std::string(512, '\0'));
}

TEST_F(FatImageLabel, ReadOnlyImageIsWriteProtected) {
    test::FatScratchDir dir;
    std::string image = dir.copy(fat_image("disk720.img"), "disk.img");
    // The mode has to change before the image is opened. Opening must still succeed; only the
    // write is refused.
    ASSERT_EQ(chmod(image.c_str(), 0444), 0);
    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->write_label("WORK"));
    // Zero stands for no error, so the code is one above the constant.
    EXPECT_EQ(critical_error_code(), kWriteProtect + 1);
    VolumeLabel label;
    // This disk starts unlabelled, so the refused name must not linger in the open volume either.
    EXPECT_FALSE(v->label(label));
    // Compared inside EXPECT_TRUE so that a failure does not print two whole images.
    EXPECT_TRUE(test::read_host_file(image) == test::read_host_file(fat_image("disk720.img")));
}

TEST_F(FatImageLabel, BlankNameIsRefused) {
    test::FatScratchDir dir;
    std::string image = dir.copy(fat_image("disk720.img"), "disk.img");
    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    // An empty name and eleven spaces would both pad to the same blank field.
    for (const char* name : {"", "           "}) EXPECT_FALSE(v->write_label(name));
    EXPECT_TRUE(test::read_host_file(image) == test::read_host_file(fat_image("disk720.img")));
}

}  // namespace
}  // namespace tv::platform
