// Writes refused by a read-only file system record "Write protect", so the
// caller can say "Can't write, check disk for write protection".
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/critical_error.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

class WriteProtect : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.file("disk/EXISTING.TXT", "kept");
        if (geteuid() != 0) {
            // Without privileges: a directory and file nobody may write.
            tree_.set_mode("disk/EXISTING.TXT", 0444);
            tree_.set_mode("disk", 0555);
            disk_ = tree_.path("disk");
        } else {
            // The superuser writes through permissions: show the files through a
            // read-only bind mount instead, in a mount namespace of this process
            // so that nothing outlives the test.
            tree_.dir("readonly");
            disk_ = tree_.path("readonly");
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(tree_.path("disk").c_str(), disk_.c_str(), nullptr, MS_BIND, nullptr) != 0)
                GTEST_SKIP() << "running as root without a way to mount a read-only view: "
                             << std::strerror(errno);
            mounted_ = true;
            if (mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0)
                GTEST_SKIP() << "cannot make the bind mount read-only: " << std::strerror(errno);
        }
        map_drive('A', disk_);
        install_guard();
    }
    void TearDown() override {
        remove_guard();
        unmap_all_drives();
        if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    }
    test::TempTree tree_;
    std::string disk_;
    bool mounted_ = false;
};

TEST_F(WriteProtect, RefusedWritesRecordWriteProtect) {
    struct Row {
        const char* what;
        bool (*attempt)(const std::string& disk);
    };
    const Row rows[] = {
        {"create on the drive",
         [](const std::string&) { return open_file("A:\\NEW.TXT", OpenMode::Write) != nullptr; }},
        {"create by host path",
         [](const std::string& d) {
             return open_file(d + "/NEW.TXT", OpenMode::Write) != nullptr;
         }},
        {"open for update",
         [](const std::string&) {
             return open_file("A:\\existing.txt", OpenMode::ReadWrite) != nullptr;
         }},
        {"delete", [](const std::string&) { return remove_file("A:\\EXISTING.TXT"); }},
        {"rename", [](const std::string&) { return rename_file("A:\\EXISTING.TXT", "A:\\X"); }},
    };
    for (const Row& r : rows) {
        clear_critical_error();
        EXPECT_FALSE(r.attempt(disk_)) << r.what;
        EXPECT_EQ(critical_error_code(), kWriteProtect + 1) << r.what;
    }
    clear_critical_error();
    auto f = open_file("A:\\EXISTING.TXT", OpenMode::Read);
    ASSERT_TRUE(f) << "reading still works";
    EXPECT_EQ(f->getc(), 'k');
    EXPECT_EQ(critical_error_code(), 0);
}

}  // namespace
}  // namespace tv::platform
