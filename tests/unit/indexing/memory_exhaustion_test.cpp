// Memory running out at every allocation in turn: a load, a merge, an indexing
// run of a disk image and a save, each run once for every allocation it makes
// with that one allocation refused.  Each run reports its out-of-memory
// message, leaves a Catalog that keeps its invariants, and gives back every byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

const std::string kSamples = std::string(TV_SOURCE_DIR) + "/samples";

class MemoryExhaustion : public test::IndexingTest {
  protected:
    struct Operation {
        const char* name;
        std::function<void()> prepare;  // builds the Catalog the operation starts from
        std::function<void()> run;
        std::function<bool()> done;  // what a run with all the memory it wants achieves
    };

    // Runs the operation with no failure to count its allocations, then once per
    // allocation with that one refused.
    void every_allocation_refused(const Operation& op) {
        const uint64_t needed = counted_run(op, 0);
        ASSERT_EQ(transcript().find("ut of memory"), std::string::npos) << transcript();
        for (uint64_t n = 1; n <= needed; ++n) {
            SCOPED_TRACE(std::string(op.name) + ", allocation " + std::to_string(n) + " of " +
                         std::to_string(needed));
            counted_run(op, n);
            EXPECT_NE(transcript().find("ut of memory"), std::string::npos) << transcript();
            if (HasFailure()) return;  // one broken case says enough
        }
    }

    // The allocations the operation made; with refuse > 0 that one is refused.
    uint64_t counted_run(const Operation& op, uint64_t refuse) {
        release_catalog_tables();
        platform::unmap_all_drives();
        const int64_t before = mem::used_bytes();
        test::make_tables(400, 60, 20);
        op.prepare();
        term->clear_stream();
        term->clear_input();
        // Keys for the operation's own questions, then for any message that waits.
        term->type(keys_);
        for (int i = 0; i < 40; ++i) term->push_key(key::kEsc);
        const uint64_t start = mem::allocation_count();
        mem::fail_allocation(refuse);
        op.run();
        mem::fail_allocation(0);
        const uint64_t made = mem::allocation_count() - start;
        if (refuse == 0) {
            EXPECT_TRUE(op.done()) << transcript();
        }
        EXPECT_EQ(catalog_fault(), "");
        release_catalog_tables();
        platform::unmap_all_drives();
        EXPECT_EQ(mem::used_bytes(), before) << "bytes not given back";
        return made;
    }

    std::string keys_;
};

TEST_F(MemoryExhaustion, LoadAndMerge) {
    const std::string sample = kSamples + "/SAMPLE.DIR";
    every_allocation_refused({"load", [] {}, [&] { load_database(sample, false); },
                              [] { return catalog().disk_count == 4; }});
    every_allocation_refused({"merge", [&] { ASSERT_TRUE(load_database(sample, false)); },
                              [&] { load_database(sample, true); },
                              [] { return catalog().disk_count == 8; }});
}

TEST_F(MemoryExhaustion, IndexingADiskImage) {
    Settings& s = settings();
    s.index_hidden = 1;
    s.use_descriptions = 1;
    s.extract_comments = 1;
    s.make_id_entries = 1;
    keys_ = " ";  // the space bar starts the disk; Esc at the next disk's prompt ends
    every_allocation_refused({"indexing",
                              [] { platform::map_drive('A', kSamples + "/4-archives.img"); },
                              [] { diskadd(IndexMode::Normal); },
                              [] {
                                  const Catalog& c = catalog();
                                  return c.disk_count == 1 && c.file_count > 20;
                              }});
}

TEST_F(MemoryExhaustion, Save) {
    test::TempDir dir;
    every_allocation_refused({"save",
                              [&] { ASSERT_TRUE(load_database(kSamples + "/SAMPLE.DIR", false)); },
                              [&] { save_database_as(dir.file("SAVED.DIR")); },
                              [&] { return test::exists(dir.file("SAVED.DIR")); }});
}

// What a run that ran out of memory has gathered must still reach the disk: the
// save takes nothing from the budget, so it writes everything with none left.
TEST_F(MemoryExhaustion, ASaveWithTheBudgetSpentWritesTheWholeCatalogue) {
    test::TempDir dir;
    test::make_tables(400, 60, 20);
    ASSERT_TRUE(load_database(kSamples + "/SAMPLE.DIR", false));
    const Catalog& c = catalog();
    const uint32_t disks = c.disk_count, subdirs = c.subdir_count, files = c.file_count;
    mem::set_budget(mem::used_bytes());
    EXPECT_TRUE(save_database_as(dir.file("SAVED.DIR"))) << transcript();
    mem::set_budget(mem::default_budget());
    EXPECT_EQ(transcript().find("ut of memory"), std::string::npos) << transcript();
    release_catalog_tables();
    test::make_tables(400, 60, 20);
    ASSERT_TRUE(load_database(dir.file("SAVED.DIR"), false)) << transcript();
    EXPECT_EQ(catalog().disk_count, disks);
    EXPECT_EQ(catalog().subdir_count, subdirs);
    EXPECT_EQ(catalog().file_count, files);
    EXPECT_EQ(test::read_bytes(dir.file("SAVED.DIR")), test::read_bytes(kSamples + "/SAMPLE.DIR"));
}

}  // namespace
}  // namespace tv
