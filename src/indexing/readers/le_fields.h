// Little-endian fields of archive headers.  Every field goes through these, read
// from a header buffer whose length the caller has checked against the field's
// offset.  The bytes are widened one by one before shifting, so no sign bit or
// host byte order gets in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace tv::readers {

inline uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(uint16_t{p[0]} | uint16_t{p[1]} << 8);
}

inline uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// True when all n bytes arrived.
inline bool read_exact(platform::File& f, void* buf, size_t n) {
    return f.read(buf, n) == n;
}

}  // namespace tv::readers
