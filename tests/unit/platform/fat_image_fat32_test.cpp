// A FAT32 volume.  It needs 65525 clusters, some 33 MB, too big to keep among the
// fixtures: the fixture script makes it here, when mkfs.fat and mtools are installed.
#include <gtest/gtest.h>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"

namespace tv::platform {
namespace {

class FatImageFat32 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::have_program("mkfs.fat") || !test::have_mtools()) return;
        dir_ = new test::FatScratchDir;
        int status;
        std::string out = test::run_command(
            "sh " + test::shell_quote(std::string(TV_FIXTURES_DIR) + "/make_fat_images.sh") +
                " --fat32 " + test::shell_quote(dir_->path("")) + " 2>&1",
            &status);
        if (status == 0) image_ = dir_->path("fat32.img");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (image_.empty()) GTEST_SKIP() << "mkfs.fat or mtools is not installed";
        install_guard();
    }
    void TearDown() override { remove_guard(); }

    static test::FatScratchDir* dir_;
    static std::string image_;
};

test::FatScratchDir* FatImageFat32::dir_ = nullptr;
std::string FatImageFat32::image_;

TEST_F(FatImageFat32, ReadsLikeMtools) {
    test::fat_cross_check(image_, image_);
}

// 65534 clusters of one sector fit 16 bits; DOS's answer keeps them exact.  A
// volume of more clusters is checked in the free-space tests.
TEST_F(FatImageFat32, SpaceInSixteenBits) {
    auto v = open_fat_image(image_);
    ASSERT_NE(v, nullptr);
    DiskSpace space;
    ASSERT_TRUE(v->space(space));
    uint64_t total =
        uint64_t{space.total_clusters} * space.sectors_per_cluster * space.bytes_per_sector;
    // Total sectors less the reserved sectors and the FATs.
    std::string boot = test::read_host_file(image_).substr(0, 512);
    uint64_t data_sectors = test::le_at(boot, 0x20, 4) - test::le_at(boot, 0x0E, 2) -
                            uint64_t{test::le_at(boot, 0x10, 1)} * test::le_at(boot, 0x24, 4);
    EXPECT_EQ(total, data_sectors * 512);
}

TEST_F(FatImageFat32, LabelGoesToTheRootChainAndTheBootSector) {
    std::string image = dir_->copy(image_, "label.img");
    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->write_label("RENAMED"));
    EXPECT_EQ(test::run_mtools("mlabel", image, "-s ::"), " Volume label is RENAMED    \n");
    EXPECT_EQ(test::read_host_file(image).substr(0x47, 11), "RENAMED    ");
    EXPECT_EQ(critical_error_code(), 0);
}

// On FAT32 a ".."-style first cluster of 0 means the root, which is on every path.
TEST_F(FatImageFat32, EntryPointingAtTheRootIsALoop) {
    std::string image = dir_->copy(image_, "loop.img");
    uint32_t root = 0, data = 0, deep = 0;
    {
        auto v = open_fat_image(image);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(fat_directory_cluster(*v, "", root));
        ASSERT_TRUE(fat_directory_cluster(*v, "DATA", data));
        ASSERT_TRUE(fat_directory_cluster(*v, "DATA\\DEEP", deep));
        EXPECT_GE(root, 2u);
        EXPECT_NE(root, data);
    }
    // The third slot of DATA (after "." and "..") is DEEP: clear its first cluster.
    std::string bytes = test::read_host_file(image);
    size_t data_start =
        (test::le_at(bytes, 0x0E, 2) + test::le_at(bytes, 0x10, 1) * test::le_at(bytes, 0x24, 4)) *
        512;
    size_t deep_slot = data_start + (data - 2) * 512 + 2 * 32;
    ASSERT_EQ(bytes.substr(deep_slot, 11), "DEEP       ");
    ASSERT_EQ(test::le_at(bytes, deep_slot + 0x1A, 2) | test::le_at(bytes, deep_slot + 0x14, 2)
                                                            << 16,
              deep);
    for (size_t at : {0x14, 0x15, 0x1A, 0x1B}) bytes[deep_slot + at] = 0;
    test::write_host_file(image, bytes);

    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    std::vector<FoundEntry> entries;
    EXPECT_TRUE(v->list("DATA", entries));
    EXPECT_FALSE(v->list("DATA\\DEEP", entries));
    EXPECT_EQ(critical_error_code(), kGeneralFailure + 1);
}

}  // namespace
}  // namespace tv::platform
