// Where the parts of a FAT volume lie, as its boot sector (or, on the first DOS
// floppies, its size and media byte) tells.  Offsets are bytes from the start of the
// image file; a volume in a partition starts at volume_offset.
#pragma once

#include <cstdint>

namespace tv::platform {

enum class FatType { Fat12, Fat16, Fat32 };

struct FatLayout {
    FatType type = FatType::Fat12;
    uint64_t volume_offset = 0;
    uint32_t bytes_per_sector = 512;
    uint32_t sectors_per_cluster = 1;
    uint32_t reserved_sectors = 1;
    uint32_t fat_count = 2;
    uint32_t sectors_per_fat = 0;
    uint32_t active_fat = 0;    // the copy that is read
    uint32_t root_entries = 0;  // FAT12/16: the fixed root directory's slots
    uint32_t root_cluster = 0;  // FAT32: the root directory's first cluster
    uint32_t total_sectors = 0;
    uint32_t cluster_count = 0;  // data clusters, numbered 2 .. cluster_count + 1
    uint8_t media = 0;
    uint32_t boot_label_offset = 0;  // the label field in the boot sector; 0: none

    uint32_t max_cluster() const { return cluster_count + 1; }
    uint64_t cluster_bytes() const {
        return static_cast<uint64_t>(bytes_per_sector) * sectors_per_cluster;
    }
    uint64_t fat_offset() const {
        return volume_offset +
               static_cast<uint64_t>(bytes_per_sector) *
                   (reserved_sectors + static_cast<uint64_t>(active_fat) * sectors_per_fat);
    }
    uint64_t root_offset() const {
        return volume_offset +
               static_cast<uint64_t>(bytes_per_sector) *
                   (reserved_sectors + static_cast<uint64_t>(fat_count) * sectors_per_fat);
    }
    uint64_t root_bytes() const { return static_cast<uint64_t>(root_entries) * 32; }
    uint32_t root_sectors() const {
        return static_cast<uint32_t>((root_bytes() + bytes_per_sector - 1) / bytes_per_sector);
    }
    uint64_t data_offset() const {
        return root_offset() + static_cast<uint64_t>(root_sectors()) * bytes_per_sector;
    }
    // The first byte of a data cluster (2 .. max_cluster()).
    uint64_t cluster_offset(uint32_t cluster) const {
        return data_offset() + static_cast<uint64_t>(cluster - 2) * cluster_bytes();
    }
    // The first cluster that stands for the root directory in a path: FAT32's root
    // cluster, or 0 for the fixed root (the value ".." entries hold for the root).
    uint32_t root_marker() const { return type == FatType::Fat32 ? root_cluster : 0; }
};

}  // namespace tv::platform
