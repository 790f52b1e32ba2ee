#include "platform/iso/iso_records.h"

#include <vector>

namespace tv::platform {
namespace {

//  Directory record (ECMA-119 9.1), never across a sector's end:
//  +0  u8   record length (0: the rest of the sector is unused)
//  +1  u8   extended attribute record length
//  +2  u32  extent, both byte orders; +10 u32 data length, both byte orders
//  +18 7    recording date and time
//  +25 u8   flags; +26 u8 unit size; +27 u8 gap; +28 u16 x 2 volume sequence
//  +32 u8   name length
//  +33      name, a pad byte when its length is even, then the system-use area
//  System-use entries (SUSP, Rock Ridge): 2 signature bytes, u8 length (at least
//  4, the entry's own 4 bytes included), u8 version, data.
constexpr uint32_t kSectorSize = ISO_BLOCKSIZE;
constexpr uint32_t kFixedPart = 33;
constexpr uint32_t kNameLength = 32;
constexpr uint32_t kSuspHead = 4;
// No real directory is this large; a larger size is damage.
constexpr uint32_t kLargestDirectory = 16 * 1024 * 1024;

// CD-ROM XA keeps 14 bytes of its own there, "XA" at their offset 6.
constexpr uint32_t kXaSignature = 6;

bool system_use_sound(const uint8_t* record, uint32_t length) {
    uint32_t name_length = record[kNameLength];
    uint32_t at = kFixedPart + name_length + (name_length % 2 == 0 ? 1 : 0);
    if (at + kXaSignature + 2 <= length && record[at + kXaSignature] == 'X' &&
        record[at + kXaSignature + 1] == 'A')
        return true;
    while (at + kSuspHead <= length) {
        uint32_t entry = record[at + 2];
        if (entry < kSuspHead || at + entry > length) return false;
        at += entry;
    }
    return true;
}

}  // namespace

bool directory_records_sound(const Iso9660Library& lib, iso9660_t* iso, uint32_t lsn, uint32_t size,
                             uint32_t image_sectors, bool rock_ridge) {
    if (size == 0 || size > kLargestDirectory) return false;
    uint32_t sectors = (size + kSectorSize - 1) / kSectorSize;
    if (uint64_t{lsn} + sectors > image_sectors) return false;
    std::vector<uint8_t> bytes(size_t{sectors} * kSectorSize);
    if (lib.iso9660_iso_seek_read(iso, bytes.data(), static_cast<lsn_t>(lsn), sectors) !=
        static_cast<long>(bytes.size()))
        return false;
    for (uint32_t sector = 0; sector < sectors; ++sector) {
        const uint8_t* base = bytes.data() + size_t{sector} * kSectorSize;
        uint32_t at = 0;
        while (at < kSectorSize) {
            uint32_t length = base[at];
            if (length == 0) break;  // the rest of this sector is unused
            if (length < kFixedPart || at + length > kSectorSize) return false;
            const uint8_t* record = base + at;
            if (kFixedPart + record[kNameLength] > length) return false;
            if (rock_ridge && !system_use_sound(record, length)) return false;
            at += length;
        }
    }
    return true;
}

}  // namespace tv::platform
