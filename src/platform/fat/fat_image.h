// A FAT12, FAT16 or FAT32 disk image as a Volume, read directly without mounting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/volume.h"

namespace tv::platform {

// Opens a raw sector image (any extension).  A hard-disk image with a partition
// table uses its first FAT partition; the early floppies without a BIOS parameter
// block (160K, 180K, 320K, 360K) are recognised by size and media byte.  Null when
// the file cannot be read or holds no FAT file system; the critical error that DOS
// would have raised is recorded ("Unknown media type", "Sector not found", ...).
// The image is opened for writing only when it is writable; label writes to a
// read-only image record "Write protect".
std::unique_ptr<Volume> open_fat_image(const std::string& host_path);

// The first cluster of a directory on a FAT image volume: a tree walk keeps those of
// the directories it is inside and so notices a damaged entry that points back at
// one of them.  The root answers 0 on FAT12 and FAT16 (its ".." value) and its root
// cluster on FAT32.  false when the volume is not a FAT image, the path is not a
// directory, or the disk cannot be read (the critical error is then recorded).
bool fat_directory_cluster(Volume& volume, std::string_view dir, uint32_t& cluster);

}  // namespace tv::platform
