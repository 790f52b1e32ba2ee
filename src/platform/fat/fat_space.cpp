#include "platform/fat/fat_space.h"

#include <algorithm>

namespace tv::platform {

DiskSpace dos_disk_space(uint32_t sectors_per_cluster, uint32_t bytes_per_sector,
                         uint32_t total_clusters, uint32_t free_clusters) {
    constexpr uint64_t kMax16 = 0xFFFF;
    constexpr uint64_t kMaxSectorsPerCluster = 0x8000;  // the largest power of two in 16 bits
    constexpr uint64_t kMax32 = 0xFFFFFFFF;
    uint64_t spc = std::max<uint32_t>(sectors_per_cluster, 1);
    uint64_t bps = std::min<uint64_t>(bytes_per_sector, kMax16);
    uint64_t total = total_clusters;
    uint64_t free = std::min(free_clusters, total_clusters);
    while (total > kMax16 && spc < kMaxSectorsPerCluster) {
        spc *= 2;
        total /= 2;
        free /= 2;
    }
    total = std::min(total, kMax16);
    // total * spc * bps fits in 32 bits; so does free * spc * bps, free being smaller.
    total = std::min(total, kMax32 / (spc * std::max<uint64_t>(bps, 1)));
    free = std::min(free, total);
    DiskSpace out;
    out.sectors_per_cluster = static_cast<uint16_t>(spc);
    out.bytes_per_sector = static_cast<uint16_t>(bps);
    out.total_clusters = static_cast<uint16_t>(total);
    out.available_clusters = static_cast<uint16_t>(free);
    return out;
}

}  // namespace tv::platform
