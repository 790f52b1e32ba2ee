// Drive letters mapped to host directories and changers: which letters exist,
// when a drive is ready, which disk a changer holds, and that no DOS path leaves
// its drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/host_space.h"
#include "platform/short_names.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

std::string read_all(std::string_view name) {
    auto f = open_file(name, OpenMode::Read);
    if (!f) return "<cannot open>";
    std::string s;
    for (int c; (c = f->getc()) != -1;) s += static_cast<char>(c);
    return s;
}

std::vector<std::string> file_names(std::string_view search_spec, uint8_t attrs = 0) {
    std::vector<std::string> names;
    DirSearch s;
    FoundEntry e;
    for (bool ok = s.first(search_spec, attrs, e); ok; ok = s.next(e)) names.push_back(e.name);
    return names;
}

// A name with its embedded NUL bytes kept.
template <size_t N>
std::string with_nul(const char (&text)[N]) {
    return std::string(text, N - 1);
}

class Drives : public ::testing::Test {
  protected:
    void SetUp() override { install_guard(); }
    void TearDown() override {
        remove_guard();
        unmap_all_drives();
        for (const char* v : {"TVLDRIVE_A", "TVLDRIVE_B"}) unsetenv(v);
    }
    test::TempTree tree_;
};

TEST_F(Drives, OptionWinsOverEnvironment) {
    setenv("TVLDRIVE_A", "/from/environment", 1);
    setenv("TVLDRIVE_B", "/only/environment", 1);
    ASSERT_TRUE(map_drive_option("a=/from/option"));
    map_drives_from_environment();
    EXPECT_EQ(drive_mapping('A'), "/from/option");
    EXPECT_EQ(drive_mapping('b'), "/only/environment");
    EXPECT_FALSE(drive_mapped('C'));
    for (const char* bad : {"", "A", "A=", "AB=/x", "1=/x", "=/x"})
        EXPECT_FALSE(map_drive_option(bad)) << bad;
}

TEST_F(Drives, UnmappedLetterIsAnInvalidDrive) {
    DiskSpace space;
    for (int drive : {3, 26, 27, -1})
        EXPECT_EQ(disk_space(drive, space), SpaceAnswer::InvalidDrive);
    EXPECT_EQ(drive_volume('C'), nullptr);
    EXPECT_EQ(critical_error_code(), 0) << "an invalid drive is no critical error";
    EXPECT_FALSE(file_exists("C:\\ANY.TXT"));
}

TEST_F(Drives, MissingMediaIsNotReadyUntilItArrives) {
    struct Row {
        const char* mapping;  // below the tree
        const char* arrives;  // the directory that makes the drive ready
    };
    const Row rows[] = {
        {"floppy", "floppy"},            // a directory not mounted yet
        {"disks/disk?", "disks/disk1"},  // a changer with no disk in it
    };
    for (const Row& r : rows) {
        map_drive('A', tree_.path(r.mapping));
        DiskSpace space;
        clear_critical_error();
        EXPECT_EQ(disk_space(1, space), SpaceAnswer::Failed) << r.mapping;
        EXPECT_EQ(critical_error_code(), kDriveNotReady + 1) << r.mapping;

        tree_.file(std::string(r.arrives) + "/FILE.TXT", "here");
        clear_critical_error();
        ASSERT_EQ(disk_space(1, space), SpaceAnswer::Ok) << r.mapping;
        EXPECT_EQ(critical_error_code(), 0);
        EXPECT_GT(space.total_clusters, 0);
        EXPECT_EQ(read_all("A:\\file.txt"), "here");
    }
    map_drive('B', tree_.path("no such image.img"));
    clear_critical_error();
    EXPECT_FALSE(file_exists("B:\\X.TXT"));
    EXPECT_EQ(critical_error_code(), kDriveNotReady + 1);

    // An image that holds no disk at all is a failure the caller can report.
    tree_.file("no such image.img", "not a disk image");
    clear_critical_error();
    DiskSpace space;
    EXPECT_EQ(disk_space(2, space), SpaceAnswer::Failed);
    EXPECT_NE(critical_error_code(), 0);
    EXPECT_NE(critical_error_code(), kDriveNotReady + 1);
}

TEST_F(Drives, ChangerInsertsItsDisksInNameOrder) {
    // Disks made out of order, each holding one file named after it, and a
    // directory the pattern does not match.
    for (const char* disk : {"disk3", "disk1", "disk2"})
        tree_.file(std::string(disk) + "/" + disk + ".txt");
    tree_.file("diskette/NOT.ME");
    map_drive('A', tree_.path("disk?"));
    map_drive('B', tree_.root());
    ASSERT_TRUE(is_changer('A'));
    EXPECT_FALSE(is_changer('B'));
    EXPECT_EQ(next_disk('B'), "");
    EXPECT_EQ(file_names("A:\\*.*"), std::vector<std::string>{"DISK1.TXT"})
        << "before any disk was asked for, the first one is in the drive";

    for (const char* disk : {"disk1", "disk2", "disk3"}) {
        EXPECT_EQ(next_disk('A'), tree_.path(disk));
        EXPECT_EQ(file_names("A:\\*.*"), std::vector<std::string>{upper_ascii(disk) + ".TXT"});
    }
    EXPECT_EQ(next_disk('A'), "");
    clear_critical_error();
    EXPECT_EQ(drive_volume('A'), nullptr) << "after the last disk the drive is empty";
    EXPECT_EQ(critical_error_code(), kDriveNotReady + 1);
    EXPECT_EQ(next_disk('A'), "");

    tree_.file("disk4/disk4.txt");
    EXPECT_EQ(next_disk('A'), tree_.path("disk4")) << "a disk added later comes next";
    EXPECT_EQ(file_names("A:\\*.*"), std::vector<std::string>{"DISK4.TXT"});
}

// A disk read back: the one before goes in, and the one in the drive before it
// comes back as it was, so that the next disk asked for is the same as without.
TEST_F(Drives, ChangerLendsThePreviousDiskAndPutsItsOwnBack) {
    for (const char* disk : {"disk1", "disk2", "disk3"})
        tree_.file(std::string(disk) + "/" + disk + ".txt");
    map_drive('A', tree_.path("disk?"));
    map_drive('B', tree_.root());
    EXPECT_EQ(previous_disk('B'), "");
    EXPECT_EQ(put_back_disk('A'), "") << "nothing was taken out";

    // The first disk, in the drive before any was asked for, has none before it.
    EXPECT_EQ(previous_disk('A'), "");
    clear_critical_error();
    EXPECT_EQ(drive_volume('A'), nullptr);
    EXPECT_EQ(put_back_disk('A'), tree_.path("disk1"));
    EXPECT_EQ(next_disk('A'), tree_.path("disk1"));

    EXPECT_EQ(next_disk('A'), tree_.path("disk2"));
    EXPECT_EQ(next_disk('A'), tree_.path("disk3"));
    EXPECT_EQ(previous_disk('A'), tree_.path("disk2"));
    EXPECT_EQ(file_names("A:\\*.*"), std::vector<std::string>{"DISK2.TXT"});
    EXPECT_EQ(previous_disk('A'), tree_.path("disk1"));
    EXPECT_EQ(put_back_disk('A'), tree_.path("disk3"));
    EXPECT_EQ(file_names("A:\\*.*"), std::vector<std::string>{"DISK3.TXT"});
    EXPECT_EQ(next_disk('A'), "");

    EXPECT_FALSE(changer_matches_nothing('A'));
    EXPECT_FALSE(changer_matches_nothing('B'));
    map_drive('C', tree_.path("none*"));
    EXPECT_TRUE(changer_matches_nothing('C'));
}

TEST_F(Drives, DosPathsNeverLeaveTheirDrive) {
    tree_.file("outside.txt", "outside");
    tree_.file("drive/etc/passwd", "inside");
    tree_.symlink("drive/up", "..");
    map_drive('A', tree_.path("drive"));
    struct Row {
        const char* name;
        const char* reads;
    };
    const Row rows[] = {
        {"A:\\..\\..\\etc\\passwd", "inside"},
        {"A:..\\etc\\passwd", "inside"},
        {"A:\\etc\\..\\..\\..\\etc\\passwd", "inside"},
        {"A:\\..\\outside.txt", "<cannot open>"},
        {"A:/../../outside.txt", "<cannot open>"},
        {"A:\\up\\outside.txt", "<cannot open>"},  // a directory link is not followed
    };
    for (const Row& r : rows) EXPECT_EQ(read_all(r.name), r.reads) << r.name;

    EXPECT_EQ(file_names("A:\\..\\..\\*.*", kAttrDirectory), std::vector<std::string>{"ETC"});
    // A NUL byte would end the host path right after the "..".
    EXPECT_EQ(file_names(with_nul("A:\\..\0x\\*.*"), kAttrDirectory), std::vector<std::string>{});
    EXPECT_EQ(read_all(with_nul("A:\\..\0x\\outside.txt")), "<cannot open>");
    {
        auto f = open_file("A:\\..\\..\\escaped.txt", OpenMode::Write);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(tree_.read("escaped.txt"), "<missing>");
    EXPECT_EQ(tree_.read("drive/escaped.txt"), "");
}

TEST_F(Drives, DirectoryDrivesTakeNoLabel) {
    map_drive('A', tree_.root());
    VolumeLabel label;
    EXPECT_FALSE(read_volume_label(1, label)) << "a plain directory is an unlabelled disk";
    EXPECT_FALSE(create_volume_label(1, "NEW LABEL  "));
    EXPECT_FALSE(rename_volume_label(1, "OLD LABEL  ", "NEW LABEL  "));
    EXPECT_FALSE(create_volume_label(5, "NEW LABEL  ")) << "nor does an invalid drive";
}

TEST(DiskSpace, AnswersFitTheirFieldsAndProducts) {
    struct Row {
        uint64_t total, free;
        uint16_t sectors_per_cluster, total_clusters, available_clusters;
    };
    const Row rows[] = {
        {0, 0, 1, 0, 0},
        {1457664, 730112, 1, 2847, 1426},                // a 1.44 MB floppy
        {40u << 20, 50u << 20, 2, 40960, 40960},         // free never exceeds total
        {100ull << 30, 10ull << 30, 128, 65535, 65535},  // larger than DOS can say
        {3ull << 30, 1ull << 30, 128, 49152, 16384},
    };
    for (const Row& r : rows) {
        DiskSpace s = dos_disk_space(r.total, r.free);
        EXPECT_EQ(s.bytes_per_sector, 512) << r.total;
        EXPECT_EQ(s.sectors_per_cluster, r.sectors_per_cluster) << r.total;
        EXPECT_EQ(s.total_clusters, r.total_clusters) << r.total;
        EXPECT_EQ(s.available_clusters, r.available_clusters) << r.total;
        EXPECT_LE(uint64_t{s.total_clusters} * s.sectors_per_cluster * s.bytes_per_sector,
                  0xFFFFFFFFu);
    }
    DiskSpace here;
    EXPECT_EQ(disk_space(0, here), SpaceAnswer::Ok) << "drive 0 is the current directory's disk";
    EXPECT_GT(here.total_clusters, 0);
}

}  // namespace
}  // namespace tv::platform
