/*
 * Fits a file system's byte counts into the 16-bit sector and cluster fields of DiskSpace.
 */
#include "platform/host_space.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace tv::platform {
namespace {
constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kMaxSectorsPerCluster = 128;
constexpr uint64_t kMaxClusters = 65535;
}  // namespace

DiskSpace dos_disk_space(uint64_t total_bytes, uint64_t free_bytes) {
    uint64_t sectors_per_cluster = 1;
    // For 1 GiB, 32 sectors per cluster would give 65536 clusters, one too many, so the loop goes
    // on to 64 sectors and 32768 clusters.
    while (sectors_per_cluster < kMaxSectorsPerCluster &&
           total_bytes / (sectors_per_cluster * kSectorBytes) > kMaxClusters)
        sectors_per_cluster *= 2;
    uint64_t cluster_bytes = sectors_per_cluster * kSectorBytes;
    uint64_t total_clusters = std::min(total_bytes / cluster_bytes, kMaxClusters);
    uint64_t free_clusters = std::min(free_bytes / cluster_bytes, total_clusters);

    DiskSpace s;
    s.bytes_per_sector = static_cast<uint16_t>(kSectorBytes);
    s.sectors_per_cluster = static_cast<uint16_t>(sectors_per_cluster);
    s.total_clusters = static_cast<uint16_t>(total_clusters);
    s.available_clusters = static_cast<uint16_t>(free_clusters);
    return s;
}

bool host_disk_space(const std::string& path, DiskSpace& out) {
    struct statvfs vfs {};
    if (statvfs(path.c_str(), &vfs) != 0) return false;
    // statvfs counts blocks in f_frsize units; f_bsize serves when that is 0. f_bavail leaves out
    // the blocks reserved for the superuser.
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    out = dos_disk_space(uint64_t{vfs.f_blocks} * unit, uint64_t{vfs.f_bavail} * unit);
    return true;
}

}  // namespace tv::platform
