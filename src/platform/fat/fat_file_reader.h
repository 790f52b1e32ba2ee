// A file inside a FAT image, for reading.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/fat/fat_dirent.h"
#include "platform/fat/fat_fs.h"
#include "platform/file.h"

namespace tv::platform {

// A reader over the file's cluster chain, as long as its directory entry says.  Null
// when the chain is damaged (the critical error is recorded).
std::unique_ptr<FileBackend> open_fat_file(std::shared_ptr<FatFs> fs, const DirEntry& entry);

}  // namespace tv::platform
