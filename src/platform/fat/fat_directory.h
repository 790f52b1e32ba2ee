// Reading the slots of a FAT directory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fat/fat_dirent.h"
#include "platform/fat/fat_fs.h"

namespace tv::platform {

// A directory slot, with where it lies in the image (a label is written back there).
struct DirSlot {
    uint64_t offset = 0;
    uint8_t raw[kDirEntryBytes] = {};
};

// The slots of a directory up to its first End slot, which is included when there
// is one.  first_cluster is the directory's first cluster; 0 stands for the root
// (the fixed root area on FAT12 and FAT16, as ".." entries say it).  false when the
// directory cannot be read; the critical error is recorded.
bool read_directory(FatFs& fs, uint32_t first_cluster, std::vector<DirSlot>& out);

}  // namespace tv::platform
