#include "indexing/descriptions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "core/settings.h"

namespace tv {
namespace {

// DESCRIPT.ION line:  NAME[.EXT] <blank> description <end>
//   - the name and its blank lie within the first 13 characters;
//   - the description ends before LF, CR, Ctrl-D or Ctrl-Z, or after 54 bytes in all;
//   - a line ends at LF or CR (CR LF and LF CR count as one end), the file at its
//     end or at Ctrl-Z.
constexpr size_t kLineWindow = 54;
constexpr size_t kNameWindow = 13;
constexpr char kCtrlD = 0x04;
constexpr char kCtrlZ = 0x1A;

bool ends_line(char c) {
    return c == '\n' || c == '\r' || c == kCtrlZ;
}
bool ends_text(char c) {
    return ends_line(c) || c == kCtrlD;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Splits the name at the start of a line.  The blank's position, or -1 when the
// line names no 8.3 file: no blank in reach before the line ends, or a part too
// long for a record.
int parse_name(const char* bytes, size_t n, Description& out) {
    size_t reach = n < kNameWindow ? n : kNameWindow;
    size_t blank = 0;
    while (blank < reach && bytes[blank] != ' ' && !ends_line(bytes[blank])) ++blank;
    if (blank == reach || bytes[blank] != ' ') return -1;
    size_t dot = 0;
    while (dot < blank && bytes[dot] != '.') ++dot;
    size_t name_len = dot;
    size_t ext_len = dot < blank ? blank - dot - 1 : 0;
    if (name_len > 8 || ext_len > 3) return -1;
    for (size_t i = 0; i < name_len; ++i) out.name[i] = upper(bytes[i]);
    out.name[name_len] = '\0';
    for (size_t i = 0; i < ext_len; ++i) out.ext[i] = upper(bytes[dot + 1 + i]);
    out.ext[ext_len] = '\0';
    return static_cast<int>(blank);
}

// Moves position past the end of the line that continues at it; -1 at the end
// of the file.
void skip_line_end(platform::File& file, int64_t& position) {
    if (!file.seek(position, SEEK_SET)) {
        position = -1;
        return;
    }
    while (true) {
        int c = file.getc();
        if (c < 0 || c == kCtrlZ) {
            position = -1;
            return;
        }
        if (c == '\n' || c == '\r') {
            int pair = c == '\n' ? '\r' : '\n';
            int next = file.getc();
            if (next >= 0 && next != pair) file.seek(file.tell() - 1, SEEK_SET);
            position = file.tell();
            return;
        }
    }
}

}  // namespace

bool next_description(platform::File& file, int64_t& position, Description& out) {
    while (position >= 0) {
        char bytes[kLineWindow + 1] = {};
        if (!file.seek(position, SEEK_SET)) return false;
        size_t n = file.read(bytes, kLineWindow);
        if (n == 0) {
            position = -1;
            return false;
        }
        int blank = parse_name(bytes, n, out);
        size_t end = blank < 0 ? 0 : static_cast<size_t>(blank) + 1;
        if (blank >= 0) {
            while (end < n && !ends_text(bytes[end])) ++end;
            size_t len = end - static_cast<size_t>(blank) - 1;
            std::memcpy(out.text, bytes + blank + 1, len);
            out.text[len] = '\0';
        }
        position += static_cast<int64_t>(end);
        skip_line_end(file, position);
        if (blank >= 0) return true;
    }
    return false;
}

int read_descriptions(const char* dir, uint32_t first_record) {
    Settings& s = settings();
    if (!s.use_descriptions) return 0;
    std::string path = std::string(dir) + "DESCRIPT.ION";
    std::unique_ptr<platform::File> file = platform::open_file(path, platform::OpenMode::Read);
    if (!file) return 0;
    Catalog& c = catalog();
    int64_t position = 0;
    Description d;
    while (next_description(*file, position, d)) {
        // A comment is never longer than the setting allows.
        if (std::strlen(d.text) > s.max_comment_length) d.text[s.max_comment_length] = '\0';
        for (uint32_t i = first_record; i < c.file_count; ++i) {
            FileRecord& f = c.file_table[i];
            if (f.is_member() || std::strcmp(f.name, d.name) != 0 || std::strcmp(f.ext, d.ext) != 0)
                continue;
            if (!replace_text(f.comment, d.text)) return 1;
        }
    }
    return 0;
}

}  // namespace tv
