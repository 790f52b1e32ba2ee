// Blocks of the program's heap held by a smart pointer, for the answers of the
// directory scans: a name list, a label or a files marker.
#pragma once

#include <cstring>
#include <memory>

#include "platform/memory.h"

namespace tv {

struct HeapRelease {
    void operator()(char* p) const { mem::release(p); }
};
using HeapBlock = std::unique_ptr<char, HeapRelease>;

// The name after p in a name list: names ended by NUL, the list by an empty name.
inline const char* next_name(const char* p) {
    return p + std::strlen(p) + 1;
}

}  // namespace tv
