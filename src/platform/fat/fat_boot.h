// Recognising the FAT volume of a disk image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fat/fat_disk.h"
#include "platform/fat/fat_layout.h"

namespace tv::platform {

constexpr size_t kBootSectorBytes = 512;

// Reads a BIOS parameter block from a boot sector of kBootSectorBytes bytes; false
// when the fields do not describe a FAT volume.  volume_offset is left as it is.
bool parse_boot_sector(const uint8_t* sector, FatLayout& out);

// The standard layout of the single- and double-sided floppies of the first DOS
// versions, whose boot sector holds no parameter block: told by the image size and
// the media byte that begins the FAT.  false for any other size or byte.
bool early_floppy_layout(uint64_t image_size, uint8_t media, FatLayout& out);

// Finds the volume of an image: a boot sector with a parameter block; else the first
// FAT partition of a partition table; else an early floppy.  false when the image
// holds none of them ("Unknown media type" recorded) or cannot be read.
bool read_fat_layout(FatDisk& disk, FatLayout& out);

}  // namespace tv::platform
