/*
 * Finds a directory's volume label by joining two host sources: the mount table tells which device
 * holds the directory, and the label directory is searched for a link leading to that device.
 * mount_label resolves the directory first, because find_mount compares paths as text, and then
 * stops at the first link that names_device accepts. That link's name, unescaped, is cut or padded
 * to eleven characters. The output label is written only on success.
 */
#include "platform/mount_label.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace tv::platform {
namespace {

// One line of mountinfo:
//   36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue
//   id parent major:minor root mount-point options [optional fields...] - type source ...
// Paths there escape blanks, tabs, newlines and backslashes as \ooo (octal).
struct Mount {
    unsigned major = 0, minor = 0;
    std::string mount_point;
    std::string source;
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode_octal_escapes(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            bool octal = true;
            int value = 0;
            for (size_t k = 1; k <= 3; ++k) {
                char c = text[i + k];
                if (c < '0' || c > '7') octal = false;
                value = value * 8 + (c - '0');
            }
            // "\040" gives 4 * 8 = 32, a blank. A value such as "\400" (256) does not fit a byte,
            // so its backslash is copied as it stands and the digits follow as plain text.
            if (octal && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<Mount> parse_mount_line(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    if (fields.size() < 7) return std::nullopt;
    Mount m;
    if (std::sscanf(fields[2].c_str(), "%u:%u", &m.major, &m.minor) != 2) return std::nullopt;
    m.mount_point = decode_octal_escapes(fields[4]);
    // Field 5 holds the mount options, so the "-" can stand at index 6 at the earliest, when there
    // are no optional fields. The bound i + 2 keeps the source, two fields after it, in range.
    for (size_t i = 6; i + 2 < fields.size(); ++i) {
        if (fields[i] == "-") {
            m.source = decode_octal_escapes(fields[i + 2]);
            return m;
        }
    }
    return std::nullopt;
}

bool is_under(const std::string& path, const std::string& mount_point) {
    if (mount_point == "/") return true;
    // The character after the prefix must end a path component; otherwise /mnt/usb would seem to
    // hold /mnt/usb2.
    return path.compare(0, mount_point.size(), mount_point) == 0 &&
           (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

// The mount for dir; the last matching line wins, as a later mount covers an
// earlier one at the same place.
std::optional<Mount> find_mount(const std::string& dir, MountMatch match,
                                const std::string& mountinfo) {
    std::ifstream in(mountinfo);
    std::optional<Mount> best;
    for (std::string line; std::getline(in, line);) {
        auto m = parse_mount_line(line);
        if (!m) continue;
        bool fits =
            match == MountMatch::MountPoint ? m->mount_point == dir : is_under(dir, m->mount_point);
        // Of nested mounts the longest path is the innermost: for /mnt/usb/a, /mnt/usb beats both
        // /mnt and /. Equal lengths replace too, which is what lets the later line win.
        if (fits && (!best || m->mount_point.size() >= best->mount_point.size())) best = m;
    }
    return best;
}

std::string real_path(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out = resolved;
    std::free(resolved);
    return out;
}

// A label link names the mount's device when it leads to the block device of the
// mount's device number, or to the very file the mount names as its source.
bool names_device(const std::string& link, const Mount& m) {
    struct stat st {};
    if (stat(link.c_str(), &st) != 0) return false;
    if (S_ISBLK(st.st_mode) && major(st.st_rdev) == m.major && minor(st.st_rdev) == m.minor)
        return true;
    std::string target = real_path(link);
    // An unresolvable path comes back empty, so without the first test a link and a source that
    // both fail to resolve would match.
    return !target.empty() && target == real_path(m.source);
}

void fill_label(const std::string& text, VolumeLabel& out) {
    out = VolumeLabel{};
    for (size_t i = 0; i < 11; ++i) {
        char c = i < text.size() ? text[i] : ' ';
        // Bytes from 0x80 up become '_' whether char is signed or not, so a two-byte UTF-8 letter
        // takes two of the eleven places.
        out.name[i] = (c >= 0x20 && c < 0x7F) ? c : '_';
    }
    out.name[11] = '\0';
}

}  // namespace

std::string decode_hex_escapes(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            int hi = hex_value(name[i + 2]), lo = hex_value(name[i + 3]);
            // Both digits must be valid: "\x41" gives 4 * 16 + 1 = 65, 'A', while "\x4g" stays as
            // written.
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

bool mount_label(const std::string& dir, MountMatch match, VolumeLabel& out,
                 const LabelSources& sources) {
    std::string where = real_path(dir);
    if (where.empty()) return false;
    auto mount = find_mount(where, match, sources.mountinfo);
    if (!mount) return false;

    DIR* d = opendir(sources.by_label_dir.c_str());
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string link = sources.by_label_dir + "/" + e->d_name;
        if (names_device(link, *mount)) {
            fill_label(decode_hex_escapes(e->d_name), out);
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace tv::platform
