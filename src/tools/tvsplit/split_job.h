// One TVSPLIT run: the input with its disk table and marks, and the two outputs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file.h"
#include "tools/common/grow_table.h"
#include "tools/common/record_stream.h"

namespace tv::tools {

struct SplitDisk {
    StreamDisk record;
    uint8_t mark = 0;           // 0 first output, 1 second
    uint32_t number = 0;        // its disk number in its output
    uint32_t subdirs = 0;       // subdirectory entries of the disk in the input
    uint32_t subdirs_away = 0;  // entries of lower disks that went to the other output
};

struct SplitJob {
    std::string in_name;
    std::unique_ptr<platform::File> in;
    std::unique_ptr<RecordReader> reader;
    DbHeader header;
    GrowTable<SplitDisk> disks;
    std::string out_name[2];
    std::unique_ptr<platform::File> out[2];
};

// The copy of every section to the output of its disk, the counts patched; the
// exit status (the messages shown).
int copy_split(SplitJob& job);

}  // namespace tv::tools
