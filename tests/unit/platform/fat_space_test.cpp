// DOS's free-space answer for volumes of every size: 16-bit fields whose products
// fit in 32 bits and stay close to the true sizes.
#include <gtest/gtest.h>

#include "platform/fat/fat_space.h"

namespace tv::platform {
namespace {

TEST(FatSpace, FitsSixteenAndThirtyTwoBitsAndStaysClose) {
    struct Case {
        const char* what;
        uint32_t sectors_per_cluster, bytes_per_sector, total, free;
    } cases[] = {
        {"1.44M floppy", 1, 512, 2847, 2478},
        {"largest FAT16", 64, 512, 65524, 100},
        {"65535 clusters", 1, 512, 65535, 65535},
        {"smallest FAT32 in need of scaling", 1, 512, 65536, 3},
        {"2 GB FAT32", 8, 512, 524288, 262144},
        {"just below 4 GB", 1, 4096, 1048575, 1048575},
        {"8 GB FAT32", 8, 512, 2097152, 1048576},
        {"2 TB FAT32", 64, 512, 0x0FFFFFF5, 0x0FFFFFF5},
        {"4K sectors, 128 a cluster", 128, 4096, 0x0FFFFFF5, 12345},
    };
    constexpr uint64_t k4G = uint64_t{1} << 32;
    for (const Case& c : cases) {
        DiskSpace s = dos_disk_space(c.sectors_per_cluster, c.bytes_per_sector, c.total, c.free);
        uint64_t cluster = uint64_t{s.sectors_per_cluster} * s.bytes_per_sector;
        uint64_t total = s.total_clusters * cluster, free = s.available_clusters * cluster;
        uint64_t true_cluster = uint64_t{c.sectors_per_cluster} * c.bytes_per_sector;
        uint64_t true_total = c.total * true_cluster, true_free = c.free * true_cluster;
        EXPECT_EQ(s.bytes_per_sector, c.bytes_per_sector) << c.what;
        EXPECT_LT(total, k4G) << c.what;
        EXPECT_LE(free, total) << c.what;
        // Never more than the truth; less by at most one of the answer's clusters, or
        // cut just below 4 GB.
        auto close = [&](uint64_t answer, uint64_t truth) {
            return answer <= truth && (truth - answer < cluster || k4G - answer <= cluster);
        };
        EXPECT_TRUE(close(total, true_total)) << c.what << ": " << total << " for " << true_total;
        EXPECT_TRUE(close(free, true_free)) << c.what << ": " << free << " for " << true_free;
        if (c.total <= 0xFFFF) {
            EXPECT_EQ(s.total_clusters, c.total) << c.what << ": scaled without need";
            EXPECT_EQ(s.available_clusters, c.free) << c.what;
        }
    }
}

}  // namespace
}  // namespace tv::platform
