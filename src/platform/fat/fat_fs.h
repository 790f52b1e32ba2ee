// An open FAT volume: its image and its layout, shared by the volume and the files
// opened on it (a file may stay open after its drive's disk was changed).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fat/fat_disk.h"
#include "platform/fat/fat_layout.h"

namespace tv::platform {

struct FatFs {
    FatDisk disk;
    FatLayout layout;
    std::vector<uint8_t> directory_bytes;  // read_directory's buffer
};

}  // namespace tv::platform
