/*
 * Finds files and directories in a FAT image by DOS path and answers listing, opening and
 * free-space requests. Listing, opening and directory lookups all pass through resolve(), which
 * walks the path from the root, reading one directory per named component. The last resolved path,
 * recent listings and the free cluster count are kept once obtained. Directory reads share slots_,
 * so a slot is valid only until the next read. Requests to change files are refused with a
 * write-protect error.
 */
#include "platform/fat/fat_volume.h"

#include <algorithm>

#include "platform/critical_error.h"
#include "platform/fat/fat_file_reader.h"
#include "platform/fat/fat_long_name.h"
#include "platform/fat/fat_space.h"
#include "platform/fat/fat_table.h"

namespace tv::platform {

// A repeated path is answered from the last success; failures are not remembered, and out is then
// left untouched.
bool FatVolume::resolve(std::string_view path, Found& out) {
    if (resolved_known_ && path == resolved_path_) {
        out = resolved_;
        return true;
    }
    const uint32_t root = fs_->layout.root_marker();
    // The first clusters of the directories from the root down to the current one.
    std::vector<uint32_t> inside{root};
    // Starting as the root makes an empty path, or one of backslashes alone, resolve to the root.
    Found found;
    found.is_directory = true;
    found.cluster = root;
    std::vector<DirSlot>& slots = slots_;
    size_t pos = 0;
    while (pos < path.size()) {
        // With no further backslash, find() gives npos and min() cuts it to the path's length. For
        // "A\B" the components end at 1 and 3, and pos then becomes 4, which ends the loop.
        size_t end = std::min(path.find('\\', pos), path.size());
        std::string_view component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;
        if (!found.is_directory) return false;
        if (component == ".") continue;
        // At the root ".." stays there. The entry is blanked because no directory entry was read
        // for the parent.
        if (component == "..") {
            if (inside.size() > 1) inside.pop_back();
            found = Found{};
            found.is_directory = true;
            found.cluster = inside.back();
            continue;
        }
        if (!read_directory(*fs_, inside.back(), slots)) return false;
        bool named = false;
        for (const DirSlot& slot : slots) {
            if (slot_kind(slot.raw) != SlotKind::Entry) continue;
            found.entry = decode_entry(slot.raw, fs_->layout.type);
            // The assignment is intended: the break leaves found.entry holding the match.
            if ((named = names_entry(component, found.entry.name11))) break;
        }
        if (!named) return false;
        found.is_directory = (found.entry.attrib & kAttrDirectory) != 0;
        found.cluster = 0;
        if (found.is_directory) {
            // A first cluster of 0 is the root, as in ".." entries.
            uint32_t cluster = found.entry.first_cluster == 0 ? root : found.entry.first_cluster;
            // inside holds only the current ancestors, since ".." removes what it leaves; "A\..\A"
            // is therefore no loop.
            if (std::find(inside.begin(), inside.end(), cluster) != inside.end()) {
                record_critical_error(kGeneralFailure);
                return false;
            }
            inside.push_back(cluster);
            found.cluster = cluster;
        }
    }
    out = found;
    resolved_path_.assign(path);
    resolved_ = found;
    resolved_known_ = true;
    return true;
}

bool FatVolume::list(std::string_view dir, std::vector<FoundEntry>& out) {
    // Listings are matched by the path's exact spelling. A hit moves to the front: with i = 2, A B
    // C becomes C A B.
    for (size_t i = 0; i < listed_.size(); ++i) {
        if (listed_[i].dir != dir) continue;
        std::rotate(listed_.begin(), listed_.begin() + static_cast<std::ptrdiff_t>(i),
                    listed_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        out = listed_.front().entries;
        return true;
    }
    out.clear();
    Found found;
    if (!resolve(dir, found) || !found.is_directory) return false;
    std::vector<DirSlot>& slots = slots_;
    // resolve() has finished with slots_ by now, so refilling it here is harmless.
    if (!read_directory(*fs_, found.cluster, slots)) return false;
    LongNameRun long_name;
    for (const DirSlot& slot : slots) {
        const SlotKind kind = slot_kind(slot.raw);
        // Long-name slots come before the short entry they belong to, so the run is collected
        // until that entry; any other kind of slot in between discards it.
        if (kind == SlotKind::LongName) long_name.add(slot.raw);
        if (kind != SlotKind::Entry) {
            if (kind != SlotKind::LongName) long_name.reset();
            continue;
        }
        DirEntry e = decode_entry(slot.raw, fs_->layout.type);
        FoundEntry f;
        dos_name(e.name11, f.name);
        f.long_name = long_name.take(slot.raw);
        if (f.long_name.empty()) f.long_name = case_flag_name(slot.raw, f.name);
        // An empty long_name tells the caller that the short name says it all.
        if (f.long_name == f.name) f.long_name.clear();
        f.attrib = e.attrib;
        f.time = e.time;
        f.date = e.date;
        f.size = e.size;
        out.push_back(f);
    }
    // The listing used longest ago makes room first, so the count stays within kListingsKept.
    if (listed_.size() == kListingsKept) listed_.pop_back();
    listed_.insert(listed_.begin(), Listing{std::string(dir), out});
    return true;
}

// The mode is checked before the path, so opening a missing file for writing also records write
// protect.
std::unique_ptr<FileBackend> FatVolume::open(std::string_view path, OpenMode mode) {
    if (mode != OpenMode::Read) {
        record_critical_error(kWriteProtect);
        return nullptr;
    }
    Found found;
    if (!resolve(path, found) || found.is_directory) return nullptr;
    return open_fat_file(fs_, found.entry);
}

// Files in images are only read.
bool FatVolume::remove(std::string_view) {
    record_critical_error(kWriteProtect);
    return false;
}

bool FatVolume::rename(std::string_view, std::string_view) {
    record_critical_error(kWriteProtect);
    return false;
}

bool FatVolume::space(DiskSpace& out) {
    if (!free_known_) {
        // A failed count leaves free_known_ false, so the next call counts again.
        if (!count_free_clusters(*fs_, free_clusters_)) return false;
        free_known_ = true;
    }
    const FatLayout& l = fs_->layout;
    out =
        dos_disk_space(l.sectors_per_cluster, l.bytes_per_sector, l.cluster_count, free_clusters_);
    return true;
}

bool FatVolume::directory_cluster(std::string_view dir, uint32_t& cluster) {
    Found found;
    if (!resolve(dir, found) || !found.is_directory) return false;
    cluster = found.cluster;
    return true;
}

}  // namespace tv::platform
