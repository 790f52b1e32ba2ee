// The Catalog: the whole database in memory.  One table of disks, one of
// subdirectories (two parallel arrays), one of files, their counts and limits, and
// the SubsetList that selection fills and every output walks.  One Catalog for the
// whole run, reached through catalog().
//
// Invariants every editing routine keeps:
//  1. Files are grouped by disk: disk numbers never decrease along file_table.
//  2. Within a disk, records are in indexing order: the disk's .ID entry, the
//     starting directory's files, then each subdirectory (its .ID entry, files,
//     subdirectories) in turn; an archive's members follow the archive directly.
//  3. A member comes after its archive on the same disk (parent < own index) and is
//     never itself an archive of further members.
//  4. Subdirectory entries 1 and up are grouped by disk in ascending order; a plain
//     file's parent is 0 or a subdirectory of its own disk.
//  5. A disk being indexed has index disk_count; the count grows when it is complete.
//  6. Disk names need not be unique; they compare as exact byte strings.
//  7. Adding, removing or renumbering records clears previous_subset_valid.
//  8. Indexing, removing, renaming and comment editing set changed; saving clears it.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace tv {

// Largest table size; a subdirectory table of 16384 entries never fits (the path
// table would need 65536 bytes in one block).
constexpr uint32_t kMaxTableSize = 16384;

struct Catalog {
    FileRecord* file_table = nullptr;
    DiskRecord* disk_table = nullptr;
    uint32_t* subdir_disks = nullptr;
    char** subdir_paths = nullptr;
    // Parallel to subdir_paths: the path as the medium spells it, when it differs
    // from the 8.3 path; null otherwise.
    char** subdir_long_paths = nullptr;
    uint32_t file_count = 0;
    uint32_t subdir_count = 0;
    uint32_t disk_count = 0;
    uint32_t max_files = 0, max_subdirs = 0, max_disks = 0;
    // The SubsetList: file indices; kPageStart marks the first entry of a screen
    // page.  It holds max(max_files, max_disks) entries, because the volume listing
    // borrows it as a table with one entry per disk.
    uint32_t* subset = nullptr;
    uint32_t subset_capacity = 0;
    uint32_t subset_count = 0;
    bool previous_subset_valid = false;
    bool changed = false;
    bool limit_reached = false;
    // Some of the catalogue came from an extended ("TVEXTEND") file: saving it
    // extended needs no question.  Cleared with the catalogue.
    bool loaded_extended = false;
};

// Bit 31 of a SubsetList entry: the entry starts a screen page.  The rest is the
// file (or, in the volume listing, disk) index.
constexpr uint32_t kPageStart = 0x80000000u;
constexpr uint32_t kSubsetIndexMask = 0x7FFFFFFFu;
constexpr uint32_t subset_index(uint32_t entry) {
    return entry & kSubsetIndexMask;
}

Catalog& catalog();

FileRecord& file_at(uint32_t i);
DiskRecord& disk_at(uint32_t i);

// Range-checked look-ups for records that a damaged database may have left
// pointing outside the tables: null when out of range.
DiskRecord* disk_of(const FileRecord& f);
// The path of a plain file's or .ID entry's subdirectory, "Root" for 0; null
// when the index is out of range or the slot has no path.
const char* subdir_path(uint32_t index);
// The long path of a subdirectory, or null when it has none (or is out of range).
const char* subdir_long_path(uint32_t index);
// The record a file is judged by: its archive for a member (null when the
// archive index is out of range), the file itself otherwise.
const FileRecord* container_of(uint32_t file_index);
// The subdirectory path of a file's container (null when out of range).
const char* container_path(uint32_t file_index);

// Index of the first file record of disk d, by bisection (callers test file_count).
uint32_t first_file_of_disk(uint32_t d);

// Commits the record the caller filled in slot file_count (subdir_count).  1, with
// "Reached limit of %d files" ("subdirectories") and limit_reached set, when the
// table is full: the slot at the count is always free for the next record.
int add_file();
int add_subdir();
// 1, with "Reached limit of %d disks", when no further disk fits.
int disk_room();
// Fills slot file_count with an .ID entry of the disk being indexed (disk_count):
// parent 0 with the label's date and time for the disk, or the subdirectory's
// index with date and time 0.
void make_id_entry(uint32_t parent, uint16_t date, uint16_t time);

// Frees every path, comment and category and sets the three counts to 0 ("Freeing
// previously used space..." when disks were present).
void free_catalog();
// Subdirectory entry 0, "Root", disk 0; subdir_count 1.  False when out of memory.
bool make_root();

// Replaces a record's text field (comment, category or path) by a copy of text;
// an empty or null text clears it.  The old text is released only after the copy
// succeeded: false (old text kept) when out of memory.
bool replace_text(char*& field, const char* text);

// Releases the tables and resets the Catalog (for reallocation and tests).
void release_catalog_tables();
void reset_catalog();

}  // namespace tv
