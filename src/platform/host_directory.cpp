#include "platform/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <list>

#include "platform/dos_time.h"
#include "platform/short_names.h"

namespace tv::platform {
namespace {

// Opening a file by its DOS name reads its directory's names again and again, so
// the last few directories' names are kept.  A kept list is used only while the
// directory's identity and change time are unchanged (every entry added, removed
// or renamed moves the change time, and unlike the modification time nobody can
// set it back), and only when that time lay at least two seconds in the past when
// the list was read: a change within the clock's granularity after the reading
// could otherwise leave the time as it was.
struct CachedNames {
    std::string dir;
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {
    }, ctime{};
    std::vector<HostName> names;
};
constexpr size_t kCachedDirectories = 16;
constexpr time_t kSettledSeconds = 2;
std::list<CachedNames> cache;

bool same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_directory(const CachedNames& c, const std::string& dir, const struct stat& st) {
    return c.dir == dir && c.dev == st.st_dev && c.ino == st.st_ino &&
           same_time(c.mtime, st.st_mtim) && same_time(c.ctime, st.st_ctim);
}

bool read_names_uncached(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    while (struct dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

std::string join_host_path(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool read_host_names(const std::string& dir, std::vector<HostName>& out) {
    out.clear();
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (same_directory(*it, dir, st)) {
            cache.splice(cache.begin(), cache, it);
            out = cache.front().names;
            return true;
        }
    }

    std::vector<std::string> names;
    if (!read_names_uncached(dir, names)) return false;
    std::vector<std::string> dos = assign_short_names(names);
    out.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) out.push_back({std::move(names[i]), dos[i]});

    time_t changed = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    if (time(nullptr) - changed >= kSettledSeconds) {
        cache.push_front({dir, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, out});
        if (cache.size() > kCachedDirectories) cache.pop_back();
    }
    return true;
}

bool in_dos_view(const std::string& path, struct stat& st) {
    if (lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        if (stat(path.c_str(), &st) != 0) return false;
        return S_ISREG(st.st_mode);
    }
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

FoundEntry dos_entry(const std::string& path, std::string_view name, std::string_view dos_name,
                     const struct stat& st) {
    FoundEntry e;
    size_t n = std::min(dos_name.size(), sizeof e.name - 1);
    std::memcpy(e.name, dos_name.data(), n);
    e.attrib = kAttrArchive;
    if (S_ISDIR(st.st_mode)) e.attrib |= kAttrDirectory;
    if (!name.empty() && name[0] == '.') e.attrib |= kAttrHidden;
    // No write bit at all is read-only even for the superuser, who may write anyway.
    bool writable =
        (st.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    if (!writable) e.attrib |= kAttrReadOnly;
    DosStamp stamp = dos_stamp(st.st_mtim.tv_sec);
    e.date = stamp.date;
    e.time = stamp.time;
    e.size = S_ISDIR(st.st_mode) ? 0 : dos_size(st.st_size);
    return e;
}

bool list_host_directory(const std::string& dir, std::vector<FoundEntry>& out) {
    out.clear();
    std::vector<HostName> names;
    if (!read_host_names(dir, names)) return false;
    for (const HostName& n : names) {
        if (n.dos.empty()) continue;
        std::string path = join_host_path(dir, n.host);
        struct stat st {};
        if (in_dos_view(path, st)) out.push_back(dos_entry(path, n.host, n.dos, st));
    }
    return true;
}

}  // namespace tv::platform
