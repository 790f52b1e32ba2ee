/*
 * Orders two disks by one of four options; a tie in free space, date or number falls back to the
 * name.
 */
#include "tools/common/volume_order.h"

#include <cctype>
#include <cstring>

namespace tv::tools {

long label_number(const char* name) {
    // "VOL12A3" gives 12: the scan stops at the first digit run's end.
    const char* p = name;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
    long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        if (n < 100000000L) n = n * 10 + (*p - '0');  // stays within 32 bits
    }
    return n;
}

int compare_volumes(const StreamDisk& a, const StreamDisk& b, int option) {
    int by_name = std::strcmp(a.name, b.name);
    switch (option) {
        case kByFreeSpace:
            if (a.free_bytes != b.free_bytes) return a.free_bytes > b.free_bytes ? -1 : 1;
            return by_name;
        // The difference wraps in 16 bits, so date 1 counts as two days after 65535 and its disk
        // goes first.
        case kByDate: {
            auto diff =
                static_cast<int16_t>(static_cast<uint16_t>(b.date_indexed - a.date_indexed));
            return diff != 0 ? diff : by_name;
        }
        case kByNumber: {
            long na = label_number(a.name), nb = label_number(b.name);
            if (na != nb) return na < nb ? -1 : 1;
            return by_name;
        }
        default:
            return by_name;
    }
}

}  // namespace tv::tools
