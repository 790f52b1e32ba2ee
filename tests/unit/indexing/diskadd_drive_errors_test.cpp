// Drives that are not ready or do not exist, and critical errors met while a disk
// is read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console/disk_errors.h"
#include "indexing/sick_disk.h"
#include "platform/critical_error.h"
#include "platform/drives.h"
#include "platform/terminal/headless_terminal.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using test::IndexingTest;

// A headless terminal that does something in the world just before it hands out
// a given key: the user inserting a disk before answering Y.
class ActingTerminal : public platform::HeadlessTerminal {
  public:
    std::optional<platform::InputEvent> read_input(int wait_ms) override {
        std::optional<platform::InputEvent> e = HeadlessTerminal::read_input(wait_ms);
        if (e && e->key == trigger && action) std::exchange(action, nullptr)();
        return e;
    }
    uint16_t trigger = 0;
    std::function<void()> action;
};

TEST_F(IndexingTest, WhichDriveIsTested) {
    struct Case {
        const char* path;
        int ready;
        const char* message;  // null: none
    } cases[] = {
        {"a:\\games\\*.*", 0, nullptr},
        {"b:\\", 1, "Invalid drive mode letter B:"},
        {"B:README.TXT", 1, "Invalid drive mode letter B:"},
        {"README.TXT", 0, nullptr},  // the current directory of the host
    };
    for (const Case& c : cases) {
        term->clear_stream();
        if (c.message) keys(" ");
        EXPECT_EQ(drive_ready(c.path), c.ready) << c.path;
        if (c.message) {
            EXPECT_EQ(count_of(c.message), 1) << c.path;
            EXPECT_EQ(count_of("Map it with --drive B=PATH or TVLDRIVE_B=PATH"), 1);
        }
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// A drive whose folder is missing is not ready: N gives up, and Y after the folder
// appeared finds it ready.
TEST_F(IndexingTest, ANotReadyDriveCanBeRetried) {
    std::string missing = tree.path("later");
    platform::map_drive('A', missing);
    keys("n");
    EXPECT_EQ(drive_ready("A:\\"), 1);
    EXPECT_EQ(count_of("Error reading drive A:, is disk properly inserted?\n"), 1);
    EXPECT_EQ(count_of("Hit Y to retry, N to cancel operation: "), 1);

    auto acting = std::make_unique<ActingTerminal>();
    ActingTerminal& t = *acting;
    platform::set_terminal(std::move(acting));
    t.trigger = 'y';
    t.action = [&] { ::mkdir(missing.c_str(), 0755); };
    t.type("yy");
    EXPECT_EQ(drive_ready("A:\\"), 0);
    EXPECT_EQ(t.keys_left(), 1u);  // one retry was enough
}

// The indexing run tests the drive again when the user labels a disk, while the
// disk is being read under the guard: the guard stays.
TEST_F(IndexingTest, TestingADriveKeepsAGuardThatWasInPlace) {
    platform::install_guard();
    EXPECT_EQ(drive_ready("A:\\"), 0);
    EXPECT_TRUE(platform::guard_installed());
    platform::remove_guard();
    EXPECT_EQ(drive_ready("A:\\"), 0);
    EXPECT_FALSE(platform::guard_installed());
}

TEST_F(IndexingTest, CriticalErrorReports) {
    struct Case {
        int dos_code;
        const char* name;
    } cases[] = {
        {0x00, "Write protect"},
        {0x02, "Drive not ready"},
        {0x09, "Printer out of paper (?\?\?)"},
        {0x0C, "General failure"},
        {0x0F, "Invalid disk change"},
        {0x10, "Unknown"},
        {0x7F, "Unknown"},
    };
    for (const Case& c : cases) {
        term->clear_stream();
        platform::install_guard();
        platform::record_critical_error(c.dos_code);
        DiskRecord disk;
        std::memcpy(disk.name, "WORK       ", 12);
        keys(" ");
        report_disk_error(kReportOnly, disk);
        EXPECT_EQ(count_of(std::string(c.name) + " error reading disk.\n - hit any key"), 1)
            << c.name;
        EXPECT_FALSE(platform::guard_installed());
        EXPECT_STREQ(disk.name, "WORK       ");
    }
    EXPECT_EQ(catalog().disk_count, 0);
}

TEST_F(IndexingTest, TheSickDiskFormKeepsThePartlyReadDisk) {
    test::add_test_disk("EARLIER");
    platform::install_guard();
    platform::record_critical_error(platform::kSectorNotFound);
    DiskRecord& disk = disk_at(catalog().disk_count);
    std::memcpy(disk.name, "EARLIER    ", 12);
    keys(" ");
    keep_sick_disk();
    ASSERT_EQ(catalog().disk_count, 2);
    EXPECT_STREQ(disk_at(0).name, "EARLIER    ");
    EXPECT_STREQ(disk_at(1).name, "Sick Disk  ");
    EXPECT_EQ(
        count_of("Sector not found error reading disk.\nVolume name changed to \"Sick Disk\" in "
                 "database.\nAny previous indexing of this disk has been preserved.\nSuggest "
                 "reviewing and then deleting database entry for"),
        1);
    EXPECT_EQ(count_of("volume \"Sick Disk\" - hit any key"), 1);
}

}  // namespace
}  // namespace tv
