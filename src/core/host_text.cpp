#include "core/host_text.h"

#include <cstddef>
#include <cstdint>

#include "platform/terminal/cp437.h"

namespace tv {
namespace {

// One character decoded from s (not at the end): its code point and its length
// in bytes, or length 1 and valid false for a byte that starts no well-formed
// sequence (overlong forms, surrogates and values above 10FFFFh included).
struct Decoded {
    char32_t code_point;
    size_t length;
    bool valid;
};

Decoded decode(const unsigned char* s) {
    const unsigned c = s[0];
    if (c < 0x80) return {c, 1, true};
    size_t n;
    char32_t cp, min;
    if ((c >> 5) == 0x6) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c >> 4) == 0xE) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c >> 3) == 0x1E) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return {c, 1, false};
    }
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return {c, 1, false};
        cp = cp << 6 | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {c, 1, false};
    return {cp, n, true};
}

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string host_text_cp437(const char* bytes) {
    std::string out;
    if (!bytes) return out;
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    while (*s) {
        Decoded d = decode(s);
        s += d.length;
        int b =
            d.valid && !is_control(d.code_point) ? platform::unicode_to_cp437(d.code_point) : -1;
        // Code page 437 draws pictures for the control bytes; those stay out.
        if (b < 0x20 || b == 0x7F) b = kReplacementMark;
        out += static_cast<char>(b);
    }
    return out;
}

std::string host_text_utf8(const char* bytes) {
    std::string out;
    if (!bytes) return out;
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    while (*s) {
        Decoded d = decode(s);
        if (d.valid && !is_control(d.code_point))
            out.append(reinterpret_cast<const char*>(s), d.length);
        else
            out += kReplacementMark;
        s += d.length;
    }
    return out;
}

std::string cp437_text_utf8(const char* bytes) {
    std::string out;
    for (auto s = reinterpret_cast<const unsigned char*>(bytes ? bytes : ""); *s; ++s) {
        if (*s < 0x20 || *s == 0x7F)
            out += kReplacementMark;
        else
            platform::append_utf8(out, platform::cp437_to_unicode(*s));
    }
    return out;
}

}  // namespace tv
