// Find first / find next over host directories and drive volumes.
#include <sys/stat.h>

#include <cstring>

#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/dos_pattern.h"
#include "platform/dos_time.h"
#include "platform/drives.h"
#include "platform/host_directory.h"
#include "platform/host_path.h"
#include "platform/host_volume.h"
#include "platform/short_names.h"

namespace tv::platform {
namespace {

constexpr uint8_t kSearchOnlyBits = kAttrHidden | kAttrSystem | kAttrDirectory;

// "." and ".." as DOS gives them in a subdirectory: directories with the
// directory's own date and time.
void add_dot_entries(const FoundEntry& self, std::vector<FoundEntry>& out) {
    for (const char* name : {".", ".."}) {
        FoundEntry e;
        std::strcpy(e.name, name);
        e.attrib = kAttrDirectory;
        e.date = self.date;
        e.time = self.time;
        out.push_back(e);
    }
}

// The entry of a drive's subdirectory in its parent, for the date of its dots.  A
// host directory's entry has the directory's own times, so one look at the
// directory finds them instead of a listing of its parent (the walk of a large
// tree would list every parent once per child).
FoundEntry entry_in_parent(Volume& volume, const DrivePath& dir) {
    FoundEntry self;
    if (dynamic_cast<HostVolume*>(&volume)) {
        struct stat st {};
        auto host = resolve_below_root(expand_home(drive_mapping(dir.letter)), dir.path);
        if (host && stat(host->c_str(), &st) == 0) {
            DosStamp stamp = dos_stamp(st.st_mtim.tv_sec);
            self.date = stamp.date;
            self.time = stamp.time;
        }
        return self;
    }
    size_t cut = dir.path.rfind('\\');
    std::string parent = cut == std::string::npos ? "" : dir.path.substr(0, cut);
    std::string name = dir.path.substr(cut == std::string::npos ? 0 : cut + 1);
    std::vector<FoundEntry> siblings;
    if (volume.list(parent, siblings))
        for (const FoundEntry& e : siblings)
            if (equal_ignoring_case(e.name, name)) self = e;
    return self;
}

// The entries of a directory on a drive; a subdirectory's dots carry the date of
// its entry in its parent.
bool drive_entries(const DrivePath& dir, std::vector<FoundEntry>& out) {
    Volume* volume = drive_volume(dir.letter);
    std::vector<FoundEntry> listed;
    if (!volume || !volume->list(dir.path, listed)) return false;
    if (!dir.path.empty()) add_dot_entries(entry_in_parent(*volume, dir), out);
    out.insert(out.end(), listed.begin(), listed.end());
    return true;
}

bool host_entries(const std::string& dir, std::vector<FoundEntry>& out) {
    std::vector<FoundEntry> listed;
    if (!list_host_directory(dir, listed)) return false;
    struct stat st {
    }, root{};
    if (stat(dir.c_str(), &st) == 0 && stat("/", &root) == 0 &&
        !(st.st_dev == root.st_dev && st.st_ino == root.st_ino)) {
        FoundEntry self;
        DosStamp stamp = dos_stamp(st.st_mtim.tv_sec);
        self.date = stamp.date;
        self.time = stamp.time;
        add_dot_entries(self, out);
    }
    out.insert(out.end(), listed.begin(), listed.end());
    return true;
}

}  // namespace

bool DirSearch::first(std::string_view search_spec, uint8_t attrs, FoundEntry& out) {
    found_.clear();
    pos_ = 0;
    if (search_spec.find('\0') != std::string_view::npos) return false;
    size_t cut = search_spec.find_last_of("/\\");
    if (cut == std::string_view::npos && drive_of(search_spec) != 0) cut = 1;  // "A:*.*"
    std::string_view dir = cut == std::string_view::npos ? "" : search_spec.substr(0, cut + 1);
    DosPattern pattern(cut == std::string_view::npos ? search_spec : search_spec.substr(cut + 1));

    std::vector<FoundEntry> entries;
    bool read = false;
    if (auto dp = split_drive_path(dir))
        read = drive_entries(*dp, entries);
    else
        read = host_entries(dir.empty() ? "." : resolve_host_path(dir), entries);
    if (!read) return false;

    for (const FoundEntry& e : entries) {
        if (e.attrib & kAttrLabel) continue;
        if (e.attrib & kSearchOnlyBits & ~attrs) continue;
        if (pattern.matches(std::string_view(e.name, strnlen(e.name, sizeof e.name))))
            found_.push_back(e);
    }
    return next(out);
}

bool DirSearch::next(FoundEntry& out) {
    if (pos_ >= found_.size()) return false;
    out = found_[pos_++];
    return true;
}

}  // namespace tv::platform
