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
    HostNames names;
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

}  // namespace

std::string join_host_path(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

void HostNameList::add(std::string_view name) {
    if (kChunk - used_ < name.size() + 1) {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
        used_ = 0;
    }
    char* at = chunks_.back().get() + used_;
    name.copy(at, name.size());
    at[name.size()] = '\0';
    offsets_.push_back(static_cast<uint32_t>((chunks_.size() - 1) * kChunk + used_));
    used_ += static_cast<uint32_t>(name.size() + 1);
}

std::shared_ptr<const HostNameList> HostNameList::read(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return nullptr;
    auto list = std::make_shared<HostNameList>();
    while (struct dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        list->add(e->d_name);
    }
    closedir(d);
    list->offsets_.shrink_to_fit();
    const HostNameList& l = *list;
    std::sort(list->offsets_.begin(), list->offsets_.end(), [&l](uint32_t a, uint32_t b) {
        const char* x = l.chunks_[a / kChunk].get() + a % kChunk;
        const char* y = l.chunks_[b / kChunk].get() + b % kChunk;
        return std::strcmp(x, y) < 0;
    });
    assign_short_names(
        list->size(), [&l](size_t i) { return l.host(i); }, list->dos_);
    return list;
}

HostNames read_host_names(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (same_directory(*it, dir, st)) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().names;
        }
    }
    HostNames names = HostNameList::read(dir);
    if (!names) return nullptr;
    time_t changed = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    if (time(nullptr) - changed >= kSettledSeconds) {
        cache.push_front({dir, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, names});
        if (cache.size() > kCachedDirectories) cache.pop_back();
    }
    return names;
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
    if (name != dos_name) e.long_name = name;
    return e;
}

bool list_host_directory(const std::string& dir, std::vector<FoundEntry>& out) {
    out.clear();
    HostNames names = read_host_names(dir);
    if (!names) return false;
    for (size_t i = 0; i < names->size(); ++i) {
        FoundEntry e;
        if (host_entry(dir, *names, i, e)) out.push_back(e);
    }
    return true;
}

bool host_entry(const std::string& dir, const HostNameList& names, size_t i, FoundEntry& out) {
    if (names.dos(i)[0] == '\0') return false;
    std::string path = join_host_path(dir, names.host(i));
    struct stat st {};
    if (!in_dos_view(path, st)) return false;
    out = dos_entry(path, names.host(i), names.dos(i), st);
    return true;
}

}  // namespace tv::platform
