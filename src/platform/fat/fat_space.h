// The free-space answer (DOS function 36h) of a FAT volume.
#pragma once

#include <cstdint>

#include "platform/dos_files.h"

namespace tv::platform {

// DOS answers in 16-bit numbers, and its callers multiply them in 32 bits.  A
// volume with more clusters than 16 bits hold (FAT32) is described with bigger
// clusters, doubling the sectors per cluster and halving the cluster counts until
// they fit; a volume of 4 GB or more is cut to just below 4 GB.  The products stay
// as close to the true sizes as these limits allow.
DiskSpace dos_disk_space(uint32_t sectors_per_cluster, uint32_t bytes_per_sector,
                         uint32_t total_clusters, uint32_t free_clusters);

}  // namespace tv::platform
