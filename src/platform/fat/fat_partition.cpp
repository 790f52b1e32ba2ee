#include "platform/fat/fat_partition.h"

#include <cstddef>

#include "platform/fat/fat_bytes.h"

namespace tv::platform {
namespace {

// Sector 0 of a partitioned disk:
//
//   0x000  446  boot code
//   0x1BE   16  partition entry 1
//   0x1CE   16  partition entry 2
//   0x1DE   16  partition entry 3
//   0x1EE   16  partition entry 4
//   0x1FE    2  signature 55h AAh
//
// A partition entry:
//
//   0x00  1  status (80h: active)
//   0x01  3  first sector as cylinder/head/sector
//   0x04  1  type
//   0x05  3  last sector as cylinder/head/sector
//   0x08  4  first sector, counted from the start of the disk
//   0x0C  4  number of sectors
constexpr size_t kTableOffset = 0x1BE;
constexpr size_t kEntrySize = 16;
constexpr size_t kEntryCount = 4;
constexpr size_t kSignatureOffset = 0x1FE;
constexpr size_t kEntryType = 0x04;
constexpr size_t kEntryFirstSector = 0x08;
constexpr size_t kEntrySectors = 0x0C;
constexpr uint64_t kSectorBytes = 512;

bool is_fat_type(uint8_t type) {
    switch (type) {
        case 0x01:  // FAT12
        case 0x04:  // FAT16 below 32 MB
        case 0x06:  // FAT16
        case 0x0B:  // FAT32
        case 0x0C:  // FAT32, addressed by LBA
        case 0x0E:  // FAT16, addressed by LBA
            return true;
        default:
            return false;
    }
}

}  // namespace

bool first_fat_partition(const uint8_t* sector, uint64_t& offset) {
    if (sector[kSignatureOffset] != 0x55 || sector[kSignatureOffset + 1] != 0xAA) return false;
    for (size_t i = 0; i < kEntryCount; ++i) {
        const uint8_t* entry = sector + kTableOffset + i * kEntrySize;
        uint32_t first = le32(entry + kEntryFirstSector);
        uint32_t count = le32(entry + kEntrySectors);
        if (!is_fat_type(entry[kEntryType]) || first == 0 || count == 0) continue;
        offset = first * kSectorBytes;
        return true;
    }
    return false;
}

}  // namespace tv::platform
