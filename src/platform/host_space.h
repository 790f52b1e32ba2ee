// Free and total space of host file systems, in the form DOS function 36h answers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace tv::platform {

// The answer for a disk of total bytes with free bytes available.  The fields are
// 16-bit and callers multiply them in 32 bits, so the answer uses 512-byte sectors
// and the smallest cluster (up to 128 sectors) that keeps the cluster count within
// 65535; a larger disk is given as 65535 clusters of 64 KB (4294901760 bytes).
// Byte counts are rounded down to whole clusters; free never exceeds total.
DiskSpace dos_disk_space(uint64_t total_bytes, uint64_t free_bytes);

// The space of the file system holding path (statvfs).  false when that fails.
bool host_disk_space(const std::string& path, DiskSpace& out);

}  // namespace tv::platform
