#include "catalog/maintenance.h"

#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Name bytes as they are, so that a damaged name's control bytes are not taken
// for highlight mark-up.
void write_name(const char* name) {
    for (const char* p = name; *p; ++p) write_char(static_cast<unsigned char>(*p), kToScreen);
}

// Closes the gap the disk's file records leave; later disks' records move down.
void remove_files_of(uint16_t b) {
    Catalog& c = catalog();
    uint16_t removed = 0;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        FileRecord f = c.file_table[i];
        uint16_t d = f.disk_number();
        if (d == b) {
            mem::release(f.comment);
            mem::release(f.category);
            ++removed;
            continue;
        }
        if (d > b) {
            --f.disk;  // the member flag stays
            if (f.is_member()) f.parent = static_cast<uint16_t>(f.parent - removed);
        }
        c.file_table[i - removed] = f;
    }
    for (uint16_t i = static_cast<uint16_t>(c.file_count - removed); i < c.file_count; ++i)
        c.file_table[i] = FileRecord{};
    c.file_count = static_cast<uint16_t>(c.file_count - removed);
}

// Closes the gap of the disk's subdirectories (the Root entry stays) and moves
// the parents of later files down with them.
void remove_subdirs_of(uint16_t b) {
    Catalog& c = catalog();
    uint16_t removed = 0, first_removed = 0;
    for (uint16_t j = 1; j < c.subdir_count; ++j) {
        uint16_t d = c.subdir_disks[j];
        char* path = c.subdir_paths[j];
        if (d == b) {
            mem::release(path);
            if (removed++ == 0) first_removed = j;
            continue;
        }
        c.subdir_disks[j - removed] = d > b ? static_cast<uint16_t>(d - 1) : d;
        c.subdir_paths[j - removed] = path;
    }
    for (uint16_t j = static_cast<uint16_t>(c.subdir_count - removed); j < c.subdir_count; ++j) {
        c.subdir_paths[j] = nullptr;
        c.subdir_disks[j] = 0;
    }
    c.subdir_count = static_cast<uint16_t>(c.subdir_count - removed);
    if (removed == 0) return;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        FileRecord& f = c.file_table[i];
        if (!f.is_member() && f.parent >= first_removed)
            f.parent = static_cast<uint16_t>(f.parent - removed);
    }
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

int remove_disk(const char* name, const char* tail, uint16_t first) {
    Catalog& c = catalog();
    uint16_t b = first;
    while (b < c.disk_count && std::strncmp(c.disk_table[b].name, name, 11) != 0) ++b;
    if (b >= c.disk_count) return 1;
    write_text("Volume ", kToScreen);
    write_name(c.disk_table[b].name);
    write_text(" ", kToScreen);
    write_text(tail, kToScreen);

    --c.disk_count;
    c.previous_subset_valid = false;
    for (uint16_t i = b; i < c.disk_count; ++i) c.disk_table[i] = c.disk_table[i + 1];
    c.disk_table[c.disk_count] = DiskRecord{};
    remove_files_of(b);
    remove_subdirs_of(b);
    c.changed = true;
    return 0;
}

}  // namespace tv
