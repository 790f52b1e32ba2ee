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
    if (n + 1 == capacity) {
        // A line that fills the buffer exactly ends here, not with an empty line
        // after it; a longer one goes on as the next line.
        int c = in.getc();
        if (c == '\r') {
            int d = in.getc();
            if (d != '\n') {
                const char rest[2] = {'\r', static_cast<char>(d)};
                in.unread(rest, d < 0 ? 1 : 2);
            }
        } else if (c >= 0 && c != '\n') {
            const char rest = static_cast<char>(c);
            in.unread(&rest, 1);
        }
    }
    return any;
}

}  // namespace tv
