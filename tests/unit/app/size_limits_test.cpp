// Size limits: allocation of the catalogue tables and its refusals.
#include <gtest/gtest.h>

#include "app/database_dialogue.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

class LimitsTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        limits_in_effect() = {};
        settings().max_files = 100;
        settings().max_subdirs = 20;
        settings().max_disks = 10;
        ASSERT_EQ(size_limits(kLimitsApply), 0);
    }
};

TEST_F(LimitsTest, LimitsAreCappedAndEachHoldsAtLeastOneEntry) {
    settings().max_files = 20000;
    settings().max_subdirs = 0;
    settings().max_disks = 16384;
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(settings().max_files, 16384);
    EXPECT_EQ(catalog().max_files, 16384);
    EXPECT_EQ(catalog().max_subdirs, 1);
    EXPECT_EQ(catalog().subdir_count, 1);  // room for Root
    EXPECT_EQ(catalog().subset_capacity, 16384);
}

TEST_F(LimitsTest, TheSubsetHoldsAnEntryPerFileAndPerDisk) {
    settings().max_files = 50;
    settings().max_disks = 300;
    size_limits(kLimitsApply);
    EXPECT_EQ(catalog().subset_capacity, 300);
}

TEST_F(LimitsTest, SixteenThousandThreeHundredEightyFourSubdirectoriesNeverFit) {
    settings().max_subdirs = 16384;
    term->push_key('n');
    EXPECT_EQ(size_limits(kLimitsApply), 1);
    EXPECT_TRUE(screen_has("Not enough memory.  Do you want to give up and return to DOS? N"));
    EXPECT_EQ(limits_in_effect().files, 0);
    EXPECT_EQ(limits_in_effect().subdirs, 0);
    EXPECT_EQ(limits_in_effect().disks, 0);
    EXPECT_EQ(catalog().file_table, nullptr);
    settings().max_subdirs = 16383;
    EXPECT_EQ(size_limits(kLimitsApply), 0);  // the next check tries again
    EXPECT_EQ(catalog().max_subdirs, 16383);
}

TEST_F(LimitsTest, AFullHeapFailsTheAllocation) {
    settings().max_files = 2000;
    mem::set_budget(mem::used_bytes() + 1000);
    term->push_key('n');
    EXPECT_EQ(size_limits(kLimitsApply), 1);
    mem::set_budget(mem::default_budget());
}

TEST_F(LimitsTest, NothingChangedAllocatesNothingAndAsksNothing) {
    FileRecord* table = catalog().file_table;
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(catalog().file_table, table);
    EXPECT_EQ(term->keys_left(), 0u);
}

TEST_F(LimitsTest, ALoadedDatabaseIsKeptUnlessTheUserAgrees) {
    test::add_test_disk("KEEP");
    settings().max_files = 500;
    term->push_key('n');
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(settings().max_files, 100);  // put back
    EXPECT_EQ(catalog().disk_count, 1);
    settings().max_files = 500;
    term->push_key('y');
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(catalog().disk_count, 0);
    EXPECT_EQ(catalog().max_files, 500);
}

TEST_F(LimitsTest, StatisticsOfAnEmptyCatalogue) {
    size_limits(kLimitsAllocateAndShow);
    EXPECT_TRUE(screen_has("         0  files          (100 max)"));
    EXPECT_TRUE(screen_has("         1  subdirectories (20 max)"));
    EXPECT_TRUE(screen_has("         0  disks          (10 max)"));
    EXPECT_TRUE(screen_has("bytes of (contiguous) memory remaining."));
    EXPECT_TRUE(screen_has("Current database name: TALLYVOL.DIR"));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(LimitsTest, LoadingWithoutTablesTriesTheAllocationAgainFirst) {
    settings().max_subdirs = 16384;
    term->push_key('n');
    ASSERT_EQ(size_limits(kLimitsApply), 1);
    // Still too large: the load gives up without touching the missing tables.
    term->push_key('n');
    gettvl(0);
    EXPECT_EQ(catalog().file_table, nullptr);
    // Lowered: the tables come back and the load goes on (to a missing file here).
    settings().max_subdirs = 100;
    program().database_name = "/nonexistent/X.DIR";
    term->push_keys({key::kEnter, ' '});  // the name as it stands; the message
    gettvl(0);
    EXPECT_NE(catalog().file_table, nullptr);
    EXPECT_TRUE(screen_has("File /nonexistent/X.DIR not found"));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// "^G get database and CNF file": a configuration file that cannot be read
// leaves the settings alone, and the database of the same name is still loaded.
TEST_F(LimitsTest, AMissingConfigurationStillLoadsItsDatabase) {
    test::TempDir dir;
    int d = test::add_test_disk("SAMPLE");
    test::add_test_file(d, 0, "README", "TXT", 1234);
    auto f = platform::open_file(dir.file("MY.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
    reset_catalog();
    limits_in_effect() = {};
    ASSERT_EQ(size_limits(kLimitsApply), 0);

    program().config_name = dir.file("MY.CNF");
    program().database_named = true;
    term->push_key(' ');  // "Configuration unchanged - hit any key"
    EXPECT_EQ(size_limits(kLimitsLoadConfiguration), 0);
    EXPECT_TRUE(screen_has("Configuration file " + dir.file("MY.CNF") + " not found."));
    EXPECT_EQ(program().database_name, dir.file("MY.DIR"));
    EXPECT_EQ(catalog().disk_count, 1);
    EXPECT_FALSE(program().database_named);
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
