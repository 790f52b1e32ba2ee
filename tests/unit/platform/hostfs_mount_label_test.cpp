// Labels of directory drives, from a by-label directory and a mount table made
// by the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/host_volume.h"
#include "platform/mount_label.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

class MountLabels : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.file("dev/sdz1");
        tree_.file("dev/sdy1");
        tree_.file("mnt point/sub/FILE.TXT");
        tree_.dir("other");
        tree_.dir("by-label");
        tree_.symlink("by-label/MY\\x20DISK", "../dev/sdz1");
        tree_.symlink("by-label/A\\x20VERY\\x20LONG\\x20LABEL\\x2fX", "../dev/sdy1");
        sources_.by_label_dir = tree_.path("by-label");
        sources_.mountinfo = tree_.path("mountinfo");
    }
    // Mount table lines in the kernel's form, blanks in paths as \040.
    void mount_table(const std::string& lines) { std::ofstream(sources_.mountinfo) << lines; }
    // Blanks separate the fields of a mount table line, so a bare one in "mnt point" would split
    // the path in two.
    std::string escaped(const std::string& rel) {
        std::string out;
        for (char c : tree_.path(rel)) out += c == ' ' ? std::string("\\040") : std::string(1, c);
        return out;
    }
    std::string label_of(const std::string& dir, MountMatch match) {
        VolumeLabel label;
        if (!mount_label(dir, match, label, sources_)) return "<none>";
        EXPECT_EQ(label.date, 0);
        EXPECT_EQ(label.time, 0);
        return label.name;
    }
    test::TempTree tree_;
    LabelSources sources_;
};

TEST_F(MountLabels, TheMountedDevicesLabelNamesTheDisk) {
    // The first line mounts the root, which contains the directories that the other two lines do
    // not cover.
    mount_table(
        "22 1 0:5 / / rw - ext4 /dev/root rw\n"
        "40 22 8:1 / " +
        escaped("mnt point") + " rw,relatime shared:1 - vfat " + escaped("dev/sdz1") +
        " rw\n"
        "41 22 8:2 / " +
        escaped("other") + " rw - ext4 " + escaped("dev/sdy1") + " rw\n");
    EXPECT_EQ(label_of(tree_.path("mnt point"), MountMatch::MountPoint), "MY DISK    ");
    // The decoded link name is "A VERY LONG LABEL/X"; a DOS label holds 11 characters, so the rest
    // is cut. Shorter labels are padded with blanks to 11.
    EXPECT_EQ(label_of(tree_.path("other"), MountMatch::MountPoint), "A VERY LONG");
    EXPECT_EQ(label_of(tree_.path("mnt point/sub"), MountMatch::MountPoint), "<none>")
        << "a directory below the mount point is not a disk's root";
    EXPECT_EQ(label_of(tree_.path("mnt point/sub"), MountMatch::Containing), "MY DISK    ");
    EXPECT_EQ(label_of(tree_.path("dev"), MountMatch::Containing), "<none>")
        << "the root file system's device has no label link";

    HostVolume volume(tree_.path("mnt point"), sources_);
    VolumeLabel label;
    ASSERT_TRUE(volume.label(label));
    EXPECT_STREQ(label.name, "MY DISK    ");
    EXPECT_FALSE(volume.write_label("NEW        ")) << "host directories take no new label";
}

TEST_F(MountLabels, ALaterMountCoversAnEarlierOne) {
    // Both mounts are on "other". The malformed and empty lines between them must be skipped: a
    // reader that stopped there would answer "MY DISK".
    mount_table("40 1 8:1 / " + escaped("other") + " rw - vfat " + escaped("dev/sdz1") + " rw\n" +
                "garbage line\n\n"
                "41 40 8:2 / " +
                escaped("other") + " rw - ext4 " + escaped("dev/sdy1") + " rw\n");
    EXPECT_EQ(label_of(tree_.path("other"), MountMatch::MountPoint), "A VERY LONG");
}

TEST_F(MountLabels, BlockDevicesMatchByDeviceNumber) {
    if (geteuid() != 0) GTEST_SKIP() << "making a device node needs the superuser";
    std::string node = tree_.path("dev/blk");
    if (mknod(node.c_str(), S_IFBLK | 0600, makedev(250, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    tree_.symlink("by-label/BLOCKY", "../dev/blk");
    // The source path here is not the node the label link points to, so only the number 250:7, the
    // same as in makedev above, can join the two.
    mount_table("40 1 250:7 / " + escaped("other") + " rw - ext4 /dev/mapper/whatever rw\n");
    EXPECT_EQ(label_of(tree_.path("other"), MountMatch::MountPoint), "BLOCKY     ");
}

TEST(MountLabelNames, HexEscapesAreDecoded) {
    EXPECT_EQ(decode_hex_escapes("MY\\x20DISK"), "MY DISK");
    EXPECT_EQ(decode_hex_escapes("A\\x2fB\\x5c"), "A/B\\");
    // An escape that is cut short or has no hex digits stays in the name as written.
    EXPECT_EQ(decode_hex_escapes("BAD\\x2"), "BAD\\x2");
    EXPECT_EQ(decode_hex_escapes("BAD\\xZZ"), "BAD\\xZZ");
}

}  // namespace
}  // namespace tv::platform
