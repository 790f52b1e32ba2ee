// A FAT12, FAT16 or FAT32 disk image as a Volume, read directly without mounting.
#pragma once

#include <memory>
#include <string>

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

}  // namespace tv::platform
