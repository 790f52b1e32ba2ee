#include "catalog/maintenance.h"

#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// Name bytes as they are, so that a damaged name's control bytes are not taken
// for highlight mark-up.
void write_name(const char* name) {
    for (const char* p = name; *p; ++p) write_char(static_cast<unsigned char>(*p), kToScreen);
}

// Closes the gap the disk's file records leave; later disks' records move down.
// A member's archive moves down by the records removed before it: the records
// removed so far, unless one of them lies between the archive and the member.
// That happens only in a damaged catalogue; the archive is then found as the
// last plain record kept, or else the member becomes a plain file in its
// disk's root, as the loader repairs members whose archive cannot be trusted.
void remove_files_of(uint32_t b) {
    Catalog& c = catalog();
    uint32_t removed = 0;
    uint32_t last_removed = kNone;
    uint32_t last_plain = kNone, last_plain_moved_to = 0;
    for (uint32_t i = 0; i < c.file_count; ++i) {
        FileRecord f = c.file_table[i];
        uint32_t d = f.disk_number();
        if (d == b) {
            mem::release(f.comment);
            mem::release(f.category);
            mem::release(f.long_name);
            ++removed;
            last_removed = i;
            continue;
        }
        if (d > b) --f.disk;  // the member flag stays
        if (!f.is_member()) {
            last_plain = i;
            last_plain_moved_to = static_cast<uint32_t>(i - removed);
        } else if (removed > 0) {
            if (f.parent == last_plain) {
                f.parent = last_plain_moved_to;
            } else if (f.parent < i && (last_removed == kNone || last_removed < f.parent)) {
                f.parent = static_cast<uint32_t>(f.parent - removed);
            } else {
                f.disk = f.disk_number();
                f.parent = 0;
            }
        }
        c.file_table[i - removed] = f;
    }
    for (uint32_t i = static_cast<uint32_t>(c.file_count - removed); i < c.file_count; ++i)
        c.file_table[i] = FileRecord{};
    c.file_count = static_cast<uint32_t>(c.file_count - removed);
}

// The new index of every subdirectory entry (kNone for a removed one), for a
// damaged catalogue whose removed entries are not one block.  Null when out of
// memory.
uint32_t* subdir_map(uint32_t b) {
    const Catalog& c = catalog();
    auto* map = static_cast<uint32_t*>(mem::alloc(sizeof(uint32_t) * c.subdir_count));
    if (!map) return nullptr;
    uint32_t removed = 0;
    map[0] = 0;
    for (uint32_t j = 1; j < c.subdir_count; ++j) {
        if (c.subdir_disks[j] == b) {
            map[j] = kNone;
            ++removed;
        } else {
            map[j] = static_cast<uint32_t>(j - removed);
        }
    }
    return map;
}

// A plain file's subdirectory after the removal.  Normally the disk's entries
// are one block [first, first + count) and later ones move down by count; a
// file whose subdirectory went with another disk (damaged) goes to the root.
uint32_t moved_parent(uint32_t parent, uint32_t first, uint32_t count, const uint32_t* map,
                      uint32_t old_count) {
    if (parent < first) return parent;
    if (map) return parent < old_count && map[parent] != kNone ? map[parent] : 0;
    if (parent < first + count) return 0;
    return static_cast<uint32_t>(parent - count);
}

// Closes the gap of the disk's subdirectories (the Root entry stays) and moves
// the parents of later files down with them.
void remove_subdirs_of(uint32_t b) {
    Catalog& c = catalog();
    const uint32_t old_count = c.subdir_count;
    uint32_t removed = 0, first_removed = 0, last_removed = 0;
    for (uint32_t j = 1; j < old_count; ++j) {
        if (c.subdir_disks[j] != b) continue;
        if (removed++ == 0) first_removed = j;
        last_removed = j;
    }
    if (removed == 0) {
        for (uint32_t j = 1; j < old_count; ++j)
            if (c.subdir_disks[j] > b) --c.subdir_disks[j];
        return;
    }
    const bool one_block = last_removed - first_removed + 1 == removed;
    uint32_t* map = one_block ? nullptr : subdir_map(b);
    // The long paths, where the table exists, move with the paths.
    char** long_paths = c.subdir_long_paths;
    uint32_t gone = 0;
    for (uint32_t j = 1; j < old_count; ++j) {
        uint32_t d = c.subdir_disks[j];
        char* path = c.subdir_paths[j];
        char* long_path = long_paths ? long_paths[j] : nullptr;
        if (d == b) {
            mem::release(path);
            mem::release(long_path);
            ++gone;
            continue;
        }
        c.subdir_disks[j - gone] = d > b ? static_cast<uint32_t>(d - 1) : d;
        c.subdir_paths[j - gone] = path;
        if (long_paths) long_paths[j - gone] = long_path;
    }
    for (uint32_t j = static_cast<uint32_t>(old_count - removed); j < old_count; ++j) {
        c.subdir_paths[j] = nullptr;
        if (long_paths) long_paths[j] = nullptr;
        c.subdir_disks[j] = 0;
    }
    c.subdir_count = static_cast<uint32_t>(old_count - removed);
    // Without the map (out of memory on a damaged catalogue) the files past the
    // first removed entry go to their roots rather than to a wrong subdirectory.
    const bool lost_map = !one_block && !map;
    for (uint32_t i = 0; i < c.file_count; ++i) {
        FileRecord& f = c.file_table[i];
        if (f.is_member()) continue;
        if (lost_map)
            f.parent = f.parent >= first_removed ? 0 : f.parent;
        else
            f.parent = moved_parent(f.parent, first_removed, removed, map, old_count);
    }
    mem::release(map);
}

}  // namespace

int require_disks() {
    if (catalog().disk_count != 0) return 0;
    show_message("No disks in database", kMsgNoWait);
    return 1;
}

int require_files() {
    if (catalog().file_count != 0) return 0;
    show_message("No files in database", kMsgNoWait);
    return 1;
}

int remove_disk(const char* name, const char* tail, uint32_t first) {
    Catalog& c = catalog();
    uint32_t b = first;
    while (b < c.disk_count && std::strncmp(c.disk_table[b].name, name, 11) != 0) ++b;
    if (b >= c.disk_count) return 1;
    write_text("Volume ", kToScreen);
    write_name(c.disk_table[b].name);
    write_text(" ", kToScreen);
    write_text(tail, kToScreen);

    --c.disk_count;
    c.previous_subset_valid = false;
    for (uint32_t i = b; i < c.disk_count; ++i) c.disk_table[i] = c.disk_table[i + 1];
    c.disk_table[c.disk_count] = DiskRecord{};
    remove_files_of(b);
    remove_subdirs_of(b);
    c.changed = true;
    return 0;
}

}  // namespace tv
