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

// "." and ".." of a host folder that is not the host's root, with its times.
void add_host_dots(const std::string& folder, std::vector<FoundEntry>& out) {
    struct stat st {
    }, root{};
    if (stat(folder.c_str(), &st) == 0 && stat("/", &root) == 0 &&
        !(st.st_dev == root.st_dev && st.st_ino == root.st_ino)) {
        FoundEntry self;
        DosStamp stamp = dos_stamp(st.st_mtim.tv_sec);
        self.date = stamp.date;
        self.time = stamp.time;
        add_dot_entries(self, out);
    }
}

}  // namespace

bool DirSearch::wanted(const FoundEntry& e) const {
    if (e.attrib & kAttrLabel) return false;
    if (e.attrib & kSearchOnlyBits & ~attrs_) return false;
    return pattern_.matches(std::string_view(e.name, strnlen(e.name, sizeof e.name)));
}

bool DirSearch::open_host_folder(const std::string& folder) {
    names_ = read_host_names(folder);
    folder_ = folder;
    return names_ != nullptr;
}

bool DirSearch::first(std::string_view search_spec, uint8_t attrs, FoundEntry& out) {
    found_.clear();
    pos_ = 0;
    names_.reset();
    name_pos_ = 0;
    if (search_spec.find('\0') != std::string_view::npos) return false;
    size_t cut = search_spec.find_last_of("/\\");
    if (cut == std::string_view::npos && drive_of(search_spec) != 0) cut = 1;  // "A:*.*"
    std::string_view dir = cut == std::string_view::npos ? "" : search_spec.substr(0, cut + 1);
    pattern_ =
        DosPattern(cut == std::string_view::npos ? search_spec : search_spec.substr(cut + 1));
    attrs_ = attrs;

    std::vector<FoundEntry> entries;
    if (auto dp = split_drive_path(dir)) {
        // A subdirectory's dots carry the date of its entry in its parent.
        Volume* volume = drive_volume(dp->letter);
        if (!volume) return false;
        if (auto* host = dynamic_cast<HostVolume*>(volume)) {
            auto folder = host->host_folder(dp->path);
            if (!folder || !open_host_folder(*folder)) return false;
        } else if (!volume->list(dp->path, entries)) {
            return false;
        }
        if (!dp->path.empty()) {
            std::vector<FoundEntry> dots;
            add_dot_entries(entry_in_parent(*volume, *dp), dots);
            entries.insert(entries.begin(), dots.begin(), dots.end());
        }
    } else {
        std::string folder = dir.empty() ? "." : resolve_host_path(dir);
        if (!open_host_folder(folder)) return false;
        add_host_dots(folder, entries);
    }
    for (const FoundEntry& e : entries)
        if (wanted(e)) found_.push_back(e);
    return next(out);
}

bool DirSearch::next(FoundEntry& out) {
    if (pos_ < found_.size()) {
        out = found_[pos_++];
        return true;
    }
    while (names_ && name_pos_ < names_->size()) {
        size_t i = name_pos_++;
        // The name first: only entries it takes are looked at on the disk.
        const char* dos = names_->dos(i);
        if (!*dos || !pattern_.matches(dos)) continue;
        FoundEntry e;
        if (host_entry(folder_, *names_, i, e) && wanted(e)) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace tv::platform
