// Host times and sizes in the form DOS directory entries hold them.
#pragma once

#include <cstdint>
#include <ctime>

namespace tv::platform {

struct DosStamp {
    uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
    uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

// The local date and time of a host time.  DOS dates run from 1980 to 2107: an
// earlier time gives 1 January 1980, 00:00, a later one 31 December 2107, 23:59:58.
DosStamp dos_stamp(time_t when);

// A host file size as the 32-bit field holds it: larger sizes give 4294967295.
uint32_t dos_size(int64_t size);

}  // namespace tv::platform
