#include "catalog/catalog.h"

#include <cstdio>
#include <cstring>

#include "console/prompts.h"
#include "platform/memory.h"

namespace tv {
namespace {

Catalog& instance() {
    static Catalog c;
    return c;
}

int report_limit(const char* format, uint32_t limit) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(limit));
    show_message(text, 0);
    instance().limit_reached = true;
    return 1;
}

}  // namespace

Catalog& catalog() {
    return instance();
}

bool is_id_entry(const FileRecord& f) {
    return f.name[0] == '\0' && std::strcmp(f.ext, "ID") == 0 && !f.is_member();
}

FileRecord& file_at(uint32_t i) {
    return instance().file_table[i];
}
DiskRecord& disk_at(uint32_t i) {
    return instance().disk_table[i];
}

DiskRecord* disk_of(const FileRecord& f) {
    Catalog& c = instance();
    uint32_t d = f.disk_number();
    return d < c.disk_count ? &c.disk_table[d] : nullptr;
}

const char* subdir_path(uint32_t index) {
    Catalog& c = instance();
    return index < c.subdir_count ? c.subdir_paths[index] : nullptr;
}

const char* subdir_long_path(uint32_t index) {
    Catalog& c = instance();
    return index < c.subdir_count && c.subdir_long_paths ? c.subdir_long_paths[index] : nullptr;
}

const FileRecord* container_of(uint32_t file_index) {
    Catalog& c = instance();
    if (file_index >= c.file_count) return nullptr;
    const FileRecord& f = c.file_table[file_index];
    if (!f.is_member()) return &f;
    return f.parent < file_index ? &c.file_table[f.parent] : nullptr;
}

const char* container_path(uint32_t file_index) {
    const FileRecord* c = container_of(file_index);
    return c ? subdir_path(c->parent) : nullptr;
}

uint32_t first_file_of_disk(uint32_t d) {
    Catalog& c = instance();
    if (c.file_count == 0) return 0;
    uint32_t lo = 0, hi = c.file_count - 1;
    while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (c.file_table[mid].disk_number() < d)
            lo = mid;
        else
            hi = mid;
    }
    return c.file_table[lo].disk_number() == d ? lo : hi;
}

int add_file() {
    Catalog& c = instance();
    if (++c.file_count < c.max_files) return 0;
    --c.file_count;
    return report_limit("Reached limit of %lu files", c.max_files);
}

int add_subdir() {
    Catalog& c = instance();
    if (++c.subdir_count < c.max_subdirs) return 0;
    --c.subdir_count;
    return report_limit("Reached limit of %lu subdirectories", c.max_subdirs);
}

int disk_room() {
    Catalog& c = instance();
    if (c.disk_count < c.max_disks) return 0;
    char text[64];
    std::snprintf(text, sizeof text, "Reached limit of %lu disks",
                  static_cast<unsigned long>(c.max_disks));
    show_message(text, 0);
    return 1;
}

void make_id_entry(uint32_t parent, uint16_t date, uint16_t time) {
    Catalog& c = instance();
    FileRecord& f = c.file_table[c.file_count];
    f = FileRecord{};
    std::strcpy(f.ext, "ID");
    f.disk = c.disk_count;
    f.parent = parent;
    f.date = date;
    f.time = time;
}

void free_catalog() {
    Catalog& c = instance();
    if (c.disk_count > 0) show_message("Freeing previously used space...", kMsgNoBeep | kMsgNoWait);
    for (uint32_t i = 0; i < c.subdir_count; ++i) {
        mem::release(c.subdir_paths[i]);
        c.subdir_paths[i] = nullptr;
        if (c.subdir_long_paths) {
            mem::release(c.subdir_long_paths[i]);
            c.subdir_long_paths[i] = nullptr;
        }
    }
    for (uint32_t i = 0; i < c.file_count; ++i) {
        FileRecord& f = c.file_table[i];
        mem::release(f.comment);
        mem::release(f.category);
        mem::release(f.long_name);
        f.comment = f.category = f.long_name = nullptr;
    }
    c.file_count = c.subdir_count = c.disk_count = 0;
    c.subset_count = 0;
    c.previous_subset_valid = false;
    c.loaded_extended = false;
}

bool make_root() {
    Catalog& c = instance();
    if (!c.subdir_paths || c.max_subdirs == 0) return false;
    mem::release(c.subdir_paths[0]);
    c.subdir_paths[0] = mem::copy_text("Root");
    c.subdir_disks[0] = 0;
    c.subdir_count = 1;
    return c.subdir_paths[0] != nullptr;
}

bool replace_text(char*& field, const char* text) {
    // A text of the old one's length is written over it: the budget ends the
    // same, and the room a copy would need first is still asked for, so memory
    // runs out where it would have.
    if (field && text && *text) {
        const size_t n = std::strlen(text);
        if (std::strlen(field) == n && mem::free_bytes() > static_cast<int64_t>(n)) {
            std::memcpy(field, text, n);
            return true;
        }
    }
    char* copy = nullptr;
    if (text && *text) {
        copy = mem::copy_text(text);
        if (!copy) return false;
    }
    mem::release(field);
    field = copy;
    return true;
}

void release_catalog_tables() {
    Catalog& c = instance();
    free_catalog();
    mem::release(c.file_table);
    mem::release(c.disk_table);
    mem::release(c.subdir_disks);
    mem::release(c.subdir_paths);
    mem::release(c.subdir_long_paths);
    mem::release(c.subset);
    c = Catalog{};
}

void reset_catalog() {
    release_catalog_tables();
}

}  // namespace tv
