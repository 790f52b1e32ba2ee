#include "core/glob_match.h"

#include <cstddef>

namespace tv {
namespace {

unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The bytes of the character at s (s is not at the end).
size_t char_length(const unsigned char* s) {
    const unsigned c = s[0];
    const size_t n = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 1;
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

bool glob_match(const char* pattern, const char* text) {
    if (!pattern || !text) return false;
    auto p = reinterpret_cast<const unsigned char*>(pattern);
    auto t = reinterpret_cast<const unsigned char*>(text);
    // Only the last '*' seen needs to be retried: whatever an earlier star could
    // have taken, the later one can take as well.  So a mismatch goes back to the
    // character after the last star and lets that star take one more character.
    const unsigned char* star_p = nullptr;
    const unsigned char* star_t = nullptr;
    while (*t) {
        if (*p == '*') {
            while (*p == '*') ++p;
            star_p = p;
            star_t = t;
        } else if (*p == '?') {
            ++p;
            t += char_length(t);
        } else if (*p && fold(*p) == fold(*t)) {
            ++p;
            ++t;
        } else if (star_p) {
            star_t += char_length(star_t);
            t = star_t;
            p = star_p;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

}  // namespace tv
