// The file allocation table: for every data cluster, the next cluster of its chain,
// an end mark, or 0 when the cluster is free.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fat/fat_fs.h"

namespace tv::platform {

// The FAT entry of a data cluster (2 .. max_cluster()); false when it cannot be read
// (the critical error is recorded).
bool fat_entry(FatFs& fs, uint32_t cluster, uint32_t& value);

// The number of free data clusters; false when the FAT cannot be read.
bool count_free_clusters(FatFs& fs, uint32_t& free);

// Follows a chain from its first cluster, one cluster per next().  A link to a
// cluster outside the volume (free, reserved or bad marks among them) records
// "Sector not found"; a chain that comes back to a cluster it already passed
// records "General failure" (found with Brent's method: no memory, and at most a
// few times the chain's length in steps, so even a damaged FAT is walked in bounded
// time).
class ClusterChain {
  public:
    enum class Step { Cluster, End, Error };

    ClusterChain(FatFs& fs, uint32_t first) : fs_(fs), next_(first) {}
    Step next(uint32_t& cluster);

  private:
    FatFs& fs_;
    uint32_t next_;
    bool started_ = false, ended_ = false, failed_ = false;
    // Brent's cycle detection: a remembered cluster, and the steps since it was taken.
    uint32_t saved_ = 0;
    uint64_t power_ = 1, steps_ = 0;
};

// The first `count` clusters of a file's chain, in order.  A chain that ends before
// them, or passes a cluster twice among them (two parts of the file would share
// their bytes), records "General failure"; a link outside the volume "Sector not
// found".  false on either, and when the FAT cannot be read.
bool file_clusters(FatFs& fs, uint32_t first, uint64_t count, std::vector<uint32_t>& out);

}  // namespace tv::platform
