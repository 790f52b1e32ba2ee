#include <cstring>

#include "comments/comment_import.h"

namespace tv {

bool read_import_line(char* buffer, size_t capacity, platform::TextInput& in, bool strip) {
    const size_t limit = capacity - 1;
    size_t n = 0;
    bool any = false;
    while (n < limit) {
        int c = in.getc();
        if (c < 0) break;
        any = true;
        if (c == '\n') break;
        if (strip) c &= 0x7F;
        if (c == '\t') {
            do buffer[n++] = ' ';
            while (n % 8 != 0 && n < limit);
            continue;
        }
        buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
    return any;
}

size_t extract_field(const char* line, char* dest, size_t first, size_t last, size_t max_length) {
    const size_t len = std::strlen(line);
    dest[0] = '\0';
    if (first >= len) return 0;
    size_t i = first;
    while (i <= last && i < len && line[i] == ' ') ++i;
    size_t n = 0;
    while (i <= last && i < len && n < max_length) dest[n++] = line[i++];
    auto trailing = [](unsigned char c) { return c <= 0x20 || c == 0x7F || c == 0xFF; };
    while (n > 0 && trailing(static_cast<unsigned char>(dest[n - 1]))) --n;
    dest[n] = '\0';
    return n;
}

}  // namespace tv
