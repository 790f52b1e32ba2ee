/*
 * Reads the lines of an import file and cuts fields out of them. read_import_line delivers each
 * line with tabs widened, so that the columns extract_field is given count as they would on a
 * screen.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "comments/comment_import.h"

namespace tv {

bool read_import_line(char* buffer, size_t capacity, platform::TextInput& in, bool strip) {
    const size_t limit = capacity - 1;
    bool found = false;
    size_t n = in.read_until(buffer, limit, '\n', found);
    buffer[n] = '\0';
    // An empty line also has n == 0, but its line feed was found; only the end of the file has
    // neither.
    if (n == 0 && !found) return false;
    // Comes before the tab search, so a byte 89h turns into a tab and is widened too.
    if (strip)
        for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(buffer[i] & 0x7F);
    if (!std::memchr(buffer, '\t', n)) return true;
    // Tabs widen the line: what no longer fits becomes the next line.
    const std::string raw(buffer, n);
    size_t out = 0, i = 0;
    for (; i < raw.size() && out < limit; ++i) {
        if (raw[i] != '\t') {
            buffer[out++] = raw[i];
            continue;
        }
        // Writes at least one blank: from column 3 it fills up to 8, from 8 up to 16.
        do buffer[out++] = ' ';
        while (out % 8 != 0 && out < limit);
    }
    buffer[out] = '\0';
    if (i < raw.size()) {
        std::string rest = raw.substr(i);
        // The line feed was already consumed; without it the rest would run into the following
        // line.
        if (found) rest += '\n';
        in.unread(rest.data(), rest.size());
    }
    return true;
}

size_t extract_field(const char* line, char* dest, size_t first, size_t last, size_t max_length) {
    const size_t len = std::strlen(line);
    dest[0] = '\0';
    if (first >= len) return 0;
    const size_t stop = std::min(len, last + 1);  // one past the field's last column
    size_t i = first;
    while (i < stop && line[i] == ' ') ++i;
    // With first beyond last, i is past stop and the unsigned difference would wrap, hence the 0.
    size_t n = std::min(stop > i ? stop - i : 0, max_length);
    auto trailing = [](unsigned char c) { return c <= 0x20 || c == 0x7F || c == 0xFF; };
    while (n > 0 && trailing(static_cast<unsigned char>(line[i + n - 1]))) --n;
    std::memcpy(dest, line + i, n);
    dest[n] = '\0';
    return n;
}

}  // namespace tv
