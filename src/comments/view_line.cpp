#include "comments/file_viewer.h"

namespace tv {

bool read_view_line(char* buffer, size_t capacity, platform::TextInput& in, bool strip) {
    size_t n = 0;
    bool any = false;
    while (n + 1 < capacity) {
        int c = in.getc();
        if (c < 0) break;
        any = true;
        if (c == '\n') {
            buffer[n] = '\0';
            return true;
        }
        buffer[n++] = static_cast<char>(strip ? (c & 0x7F) : c);
    }
    buffer[n] = '\0';
    return any;
}

}  // namespace tv
