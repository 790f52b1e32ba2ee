// The order of disks on the companion programs' screens: the volume listing's
// comparison, options 0-3.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/common/record_stream.h"

namespace tv::tools {

enum VolumeSort : int {
    kByName = 0,
    kByFreeSpace = 1,  // more free bytes first
    kByDate = 2,       // most recently indexed first
    kByNumber = 3,     // the number in the name
};

// The first run of digits in the name as a decimal number; 0 without digits.
long label_number(const char* name);

// negative when disk a goes first.
int compare_volumes(const StreamDisk& a, const StreamDisk& b, int option);

}  // namespace tv::tools
