// The partition table of a hard-disk image (master boot record).
#pragma once

#include <cstdint>

namespace tv::platform {

// The first partition of the table in sector 0 (kBootSectorBytes bytes) whose type
// is one of the FAT types, as the byte offset of its first sector; false when the
// sector holds no table or no such partition.
bool first_fat_partition(const uint8_t* sector, uint64_t& offset);

}  // namespace tv::platform
