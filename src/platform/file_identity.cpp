#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_path.h"

namespace tv::platform {
namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A host path for the name: a host name resolved, a name on a drive mapped to a
// directory below that directory; empty for a file inside a disk image.
std::string host_path_of(std::string_view name, std::string& image_key) {
    if (auto dp = split_drive_path(name)) {
        std::string root = drive_mapping(dp->letter);
        std::string path = clamp_to_root(dp->path);
        struct stat st {};
        if (!root.empty() && stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (auto below = resolve_below_root(root, path)) return *below;
            return {};
        }
        image_key = std::string(1, dp->letter) + ":" + upper(path);
        return {};
    }
    return resolve_host_path(name);
}

// The real path of the directory and the last component in upper case.
std::string canonical_key(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    char real[PATH_MAX];
    if (!realpath(dir.empty() ? "/" : dir.c_str(), real)) return path;
    return std::string(real) + "/" + upper(leaf);
}

}  // namespace

bool same_file(std::string_view a, std::string_view b) {
    std::string key_a, key_b;
    std::string pa = host_path_of(a, key_a), pb = host_path_of(b, key_b);
    if (!key_a.empty() || !key_b.empty()) return key_a == key_b;
    if (pa.empty() || pb.empty()) return false;
    struct stat sa {
    }, sb{};
    bool ea = stat(pa.c_str(), &sa) == 0, eb = stat(pb.c_str(), &sb) == 0;
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return canonical_key(pa) == canonical_key(pb);
}

}  // namespace tv::platform
