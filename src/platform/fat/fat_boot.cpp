#include "platform/fat/fat_boot.h"

#include "platform/critical_error.h"
#include "platform/fat/fat_bytes.h"
#include "platform/fat/fat_partition.h"

namespace tv::platform {
namespace {

// The boot sector and its BIOS parameter block (BPB):
//
//   0x00  3  jump to the boot code
//   0x03  8  name of the formatting system
//   0x0B  2  bytes per sector
//   0x0D  1  sectors per cluster
//   0x0E  2  reserved sectors (the boot sector among them)
//   0x10  1  number of FATs
//   0x11  2  root directory entries (0 on FAT32)
//   0x13  2  total sectors (0: see 0x20)
//   0x15  1  media byte
//   0x16  2  sectors per FAT (0 on FAT32: see 0x24)
//   0x18  2  sectors per track
//   0x1A  2  heads
//   0x1C  4  hidden sectors
//   0x20  4  total sectors, when 0x13 is 0
//
// FAT12 and FAT16 go on with:              FAT32 goes on with:
//
//   0x24  1  drive number                    0x24  4  sectors per FAT
//   0x25  1  reserved                        0x28  2  flags (bit 7: only one FAT
//   0x26  1  signature 29h: the next                  is kept, bits 0-3 which one)
//            three fields follow             0x2A  2  version
//   0x27  4  serial number                   0x2C  4  root directory's first cluster
//   0x2B 11  volume label                    0x30  2  FSInfo sector
//   0x36  8  file system type                0x32  2  backup boot sector
//                                            0x34 12  reserved
//                                            0x40  1  drive number
//                                            0x41  1  reserved
//                                            0x42  1  signature 29h
//                                            0x43  4  serial number
//                                            0x47 11  volume label
//                                            0x52  8  file system type
constexpr size_t kBytesPerSector = 0x0B;
constexpr size_t kSectorsPerCluster = 0x0D;
constexpr size_t kReservedSectors = 0x0E;
constexpr size_t kFatCount = 0x10;
constexpr size_t kRootEntries = 0x11;
constexpr size_t kTotalSectors16 = 0x13;
constexpr size_t kMedia = 0x15;
constexpr size_t kSectorsPerFat16 = 0x16;
constexpr size_t kTotalSectors32 = 0x20;
constexpr size_t kSignature16 = 0x26;
constexpr size_t kLabel16 = 0x2B;
constexpr size_t kSectorsPerFat32 = 0x24;
constexpr size_t kFlags32 = 0x28;
constexpr size_t kRootCluster32 = 0x2C;
constexpr size_t kSignature32 = 0x42;
constexpr size_t kLabel32 = 0x47;

constexpr uint8_t kExtendedSignature = 0x29;
constexpr uint16_t kMirroringOff = 0x80;
constexpr uint16_t kActiveFatMask = 0x0F;

// The cluster counts that decide the FAT type.
constexpr uint64_t kMinFat16Clusters = 4085;
constexpr uint64_t kMinFat32Clusters = 65525;
// Cluster numbers stay below FAT32's bad-cluster mark, 0FFFFFF7h.
constexpr uint64_t kMaxFat32Clusters = 0x0FFFFFF5;

bool power_of_two_between(uint32_t v, uint32_t lo, uint32_t hi) {
    return v >= lo && v <= hi && (v & (v - 1)) == 0;
}

// Bits each FAT entry takes.
uint64_t entry_bits(FatType type) {
    switch (type) {
        case FatType::Fat12:
            return 12;
        case FatType::Fat16:
            return 16;
        case FatType::Fat32:
            return 32;
    }
    return 32;
}

}  // namespace

bool parse_boot_sector(const uint8_t* s, FatLayout& out) {
    FatLayout l;
    l.volume_offset = out.volume_offset;
    l.bytes_per_sector = le16(s + kBytesPerSector);
    l.sectors_per_cluster = s[kSectorsPerCluster];
    l.reserved_sectors = le16(s + kReservedSectors);
    l.fat_count = s[kFatCount];
    l.root_entries = le16(s + kRootEntries);
    l.media = s[kMedia];
    uint16_t total16 = le16(s + kTotalSectors16);
    l.total_sectors = total16 != 0 ? total16 : le32(s + kTotalSectors32);
    uint16_t fat16_size = le16(s + kSectorsPerFat16);
    l.sectors_per_fat = fat16_size != 0 ? fat16_size : le32(s + kSectorsPerFat32);

    if (!power_of_two_between(l.bytes_per_sector, 512, 4096) ||
        !power_of_two_between(l.sectors_per_cluster, 1, 128) || l.reserved_sectors == 0 ||
        l.fat_count == 0 || l.sectors_per_fat == 0 || l.total_sectors == 0 ||
        (l.media != 0xF0 && l.media < 0xF8)) {
        return false;
    }
    uint64_t metadata = l.reserved_sectors +
                        static_cast<uint64_t>(l.fat_count) * l.sectors_per_fat + l.root_sectors();
    if (metadata >= l.total_sectors) return false;
    uint64_t clusters = (l.total_sectors - metadata) / l.sectors_per_cluster;
    if (clusters == 0) return false;
    l.type = clusters < kMinFat16Clusters   ? FatType::Fat12
             : clusters < kMinFat32Clusters ? FatType::Fat16
                                            : FatType::Fat32;
    // FAT32 keeps its root directory in clusters and its FAT size in 32 bits; FAT12
    // and FAT16 have a fixed root area and a 16-bit FAT size.
    bool fat32_fields = l.root_entries == 0 && fat16_size == 0;
    bool fat16_fields = l.root_entries != 0 && fat16_size != 0;
    if (l.type == FatType::Fat32 ? !fat32_fields : !fat16_fields) return false;
    if (clusters > kMaxFat32Clusters) return false;
    l.cluster_count = static_cast<uint32_t>(clusters);
    // The FAT must have an entry for every cluster.
    uint64_t fat_entries =
        static_cast<uint64_t>(l.sectors_per_fat) * l.bytes_per_sector * 8 / entry_bits(l.type);
    if (fat_entries < clusters + 2) return false;

    if (l.type == FatType::Fat32) {
        uint16_t flags = le16(s + kFlags32);
        if ((flags & kMirroringOff) != 0 && (flags & kActiveFatMask) < l.fat_count) {
            l.active_fat = flags & kActiveFatMask;
        }
        l.root_cluster = le32(s + kRootCluster32);
        if (l.root_cluster < 2 || l.root_cluster > l.max_cluster()) return false;
        if (s[kSignature32] == kExtendedSignature) l.boot_label_offset = kLabel32;
    } else if (s[kSignature16] == kExtendedSignature) {
        l.boot_label_offset = kLabel16;
    }
    out = l;
    return true;
}

bool early_floppy_layout(uint64_t image_size, uint8_t media, FatLayout& out) {
    struct Format {
        uint64_t bytes;
        uint8_t media;
        uint32_t sectors_per_cluster, sectors_per_fat, root_entries;
    };
    // Single-sided 8 and 9 sectors a track, then double-sided 8 and 9 (40 tracks).
    static constexpr Format kFormats[] = {
        {160 * 1024, 0xFE, 1, 1, 64},
        {180 * 1024, 0xFC, 1, 2, 64},
        {320 * 1024, 0xFF, 2, 1, 112},
        {360 * 1024, 0xFD, 2, 2, 112},
    };
    for (const Format& f : kFormats) {
        if (f.bytes != image_size || f.media != media) continue;
        FatLayout l;
        l.type = FatType::Fat12;
        l.bytes_per_sector = 512;
        l.sectors_per_cluster = f.sectors_per_cluster;
        l.reserved_sectors = 1;
        l.fat_count = 2;
        l.sectors_per_fat = f.sectors_per_fat;
        l.root_entries = f.root_entries;
        l.total_sectors = static_cast<uint32_t>(f.bytes / 512);
        l.media = f.media;
        uint64_t metadata = l.reserved_sectors + l.fat_count * l.sectors_per_fat + l.root_sectors();
        l.cluster_count =
            static_cast<uint32_t>((l.total_sectors - metadata) / f.sectors_per_cluster);
        out = l;
        return true;
    }
    return false;
}

bool read_fat_layout(FatDisk& disk, FatLayout& out) {
    uint8_t sector[kBootSectorBytes];
    if (disk.size() < kBootSectorBytes) {
        record_critical_error(kUnknownMedia);
        return false;
    }
    if (!disk.read(0, sector, sizeof sector)) return false;
    FatLayout layout;
    if (parse_boot_sector(sector, layout)) {
        out = layout;
        return true;
    }
    uint64_t start = 0;
    if (first_fat_partition(sector, start) && start <= disk.size() - kBootSectorBytes) {
        uint8_t boot[kBootSectorBytes];
        if (!disk.read(start, boot, sizeof boot)) return false;
        layout.volume_offset = start;
        if (parse_boot_sector(boot, layout)) {
            out = layout;
            return true;
        }
    }
    // The first FAT of an early floppy starts right after the boot sector with the
    // media byte and two FFh bytes.
    uint8_t fat_start[3];
    if (disk.size() >= kBootSectorBytes + sizeof fat_start &&
        disk.read(kBootSectorBytes, fat_start, sizeof fat_start) && fat_start[1] == 0xFF &&
        fat_start[2] == 0xFF && early_floppy_layout(disk.size(), fat_start[0], out)) {
        return true;
    }
    record_critical_error(kUnknownMedia);
    return false;
}

}  // namespace tv::platform
