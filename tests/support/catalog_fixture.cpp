/*
 * Fills the global catalogue directly for tests, without indexing a disk. One of the two table
 * makers has to run first, as the add functions write into the next free slot and raise its count
 * without checking the capacity. Disks and parents should be added before the records that refer
 * to them, because those take the returned indexes.
 */
#include "catalog_fixture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "app/size_limits.h"
#include "console/prompts.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv::test {

// The sizes travel through the settings, so they must be stored before allocate_tables is called.
void make_tables(uint16_t files, uint16_t subdirs, uint16_t disks) {
    reset_catalog();
    settings().max_files = files;
    settings().max_subdirs = subdirs;
    settings().max_disks = disks;
    if (!allocate_tables())
        throw std::runtime_error("test catalogue tables could not be allocated");
}

void make_wide_tables(uint32_t files, uint32_t subdirs, uint32_t disks) {
    reset_catalog();
    Catalog& c = catalog();
    c.max_files = files;
    c.max_subdirs = subdirs;
    c.max_disks = disks;
    // The subset can hold indexes of files or of disks, so the larger count decides: 10 files and
    // 20 disks need 20.
    c.subset_capacity = std::max(files, disks);
    c.file_table = static_cast<FileRecord*>(mem::alloc_huge(sizeof(FileRecord) * files));
    c.disk_table = static_cast<DiskRecord*>(mem::alloc_huge(sizeof(DiskRecord) * disks));
    c.subdir_disks = static_cast<uint32_t*>(mem::alloc_huge(sizeof(uint32_t) * subdirs));
    c.subdir_paths = static_cast<char**>(mem::alloc_huge(sizeof(char*) * subdirs));
    c.subdir_long_paths = static_cast<char**>(mem::alloc_huge(sizeof(char*) * subdirs));
    c.subset = static_cast<uint32_t*>(mem::alloc_huge(sizeof(uint32_t) * c.subset_capacity));
    if (!c.file_table || !c.disk_table || !c.subdir_disks || !c.subdir_paths ||
        !c.subdir_long_paths || !c.subset)
        throw std::runtime_error("wide test tables could not be allocated");
    // The tables are raw memory, so each record is constructed in place before anything uses it.
    for (uint32_t i = 0; i < files; ++i) new (&c.file_table[i]) FileRecord();
    for (uint32_t i = 0; i < disks; ++i) new (&c.disk_table[i]) DiskRecord();
    if (!make_root()) throw std::runtime_error("no Root entry in the wide test tables");
}

int add_test_disk(const char* name, uint16_t date_indexed, uint32_t total, uint32_t free_bytes,
                  char bootable) {
    Catalog& c = catalog();
    DiskRecord& d = c.disk_table[c.disk_count];
    d = DiskRecord{};
    // A name of 11 characters is copied without a terminator; the zero left by clearing the record
    // ends it.
    std::strncpy(d.name, name, 11);
    pad_name(d.name, 11);
    d.date_indexed = date_indexed;
    d.total_bytes = total;
    d.free_bytes = free_bytes;
    d.bootable = bootable;
    return c.disk_count++;
}

int add_test_subdir(int disk, const char* path) {
    Catalog& c = catalog();
    c.subdir_disks[c.subdir_count] = static_cast<uint32_t>(disk);
    // The catalogue gets its own copy, so the caller's string may go away.
    c.subdir_paths[c.subdir_count] = mem::copy_text(path);
    return c.subdir_count++;
}

int add_test_file(int disk, int parent, const char* name, const char* ext, uint32_t size,
                  uint16_t date, uint16_t time, const char* comment, const char* category,
                  bool member) {
    Catalog& c = catalog();
    FileRecord& f = c.file_table[c.file_count];
    f = FileRecord{};
    // Longer text is cut to the DOS lengths: "README123" is stored as "README12".
    std::strncpy(f.name, name, 8);
    std::strncpy(f.ext, ext, 3);
    f.size = size;
    f.date = date;
    f.time = time;
    // One field carries both the disk index and the member flag, so a plain file holds the bare
    // index.
    f.disk = static_cast<uint32_t>(disk) | (member ? ARCHIVE_MEMBER : 0u);
    f.parent = static_cast<uint32_t>(parent);
    if (comment) f.comment = mem::copy_text(comment);
    if (category) f.category = mem::copy_text(category);
    return c.file_count++;
}

}  // namespace tv::test
