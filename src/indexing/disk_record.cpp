// The new disk's record, its walk, its counts, and what follows a catalogued disk.
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/long_names.h"
#include "catalog/maintenance.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/names.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/auto_comment.h"
#include "indexing/carry_comments.h"
#include "indexing/diskadd.h"
#include "indexing/index_run.h"
#include "indexing/sick_disk.h"
#include "indexing/start_path.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/tvlifl.h"
#include "indexing/walk/walk_state.h"
#include "platform/critical_error.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {
namespace {

constexpr const char* kGarbaged = "Out of memory in diskadd, in-memory data for this disk garbaged";

void mark_changed() {
    Catalog& c = catalog();
    c.changed = true;
    c.previous_subset_valid = false;
}

}  // namespace

// Fills the table slot at disk_count without counting it; finish_disk raises the count once the
// walk has succeeded. Until then the slot lies past the end of the table, and clearing it first
// drops whatever an earlier unfinished disk left there.
bool IndexRun::make_disk_record() {
    Catalog& c = catalog();
    DiskRecord& d = c.disk_table[c.disk_count];
    d = DiskRecord{};
    std::memcpy(d.name, name_, 12);
    // name_ has its own copy by now, so the label's block can go back to the heap before the walk.
    label_.reset();
    walk_state().current_subdir = 0;
    d.date_indexed = program().today_dos_date();
    // With 4 sectors of 512 bytes a cluster is 2048 bytes, so 1000 clusters give 2,048,000.
    uint32_t cluster = uint32_t{space_.sectors_per_cluster} * space_.bytes_per_sector;
    d.total_bytes = uint32_t{space_.total_clusters} * cluster;
    d.free_bytes = uint32_t{space_.available_clusters} * cluster;
    if (!settings().make_id_entries) return true;
    const WalkState& w = walk_state();
    // name_by_hand sets the volume date and time to zero, so a disk named that way passes zeros
    // here.
    make_id_entry(0, w.volume_date, w.volume_time);
    return add_file() == 0;
}

// Takes back every record the disk added: a run that ends before the disk is
// counted leaves nothing of it behind.
void IndexRun::discard_new_records() {
    // The strings must be released before their records are cleared, and the counts lowered last,
    // since both loops run up to them.
    Catalog& c = catalog();
    for (uint32_t i = start_files_; i < c.file_count; ++i) {
        FileRecord& f = c.file_table[i];
        mem::release(f.comment);
        mem::release(f.category);
        mem::release(f.long_name);
        f = FileRecord{};
    }
    for (uint32_t i = start_subdirs_; i < c.subdir_count; ++i) {
        mem::release(c.subdir_paths[i]);
        c.subdir_paths[i] = nullptr;
        if (c.subdir_long_paths) {
            mem::release(c.subdir_long_paths[i]);
            c.subdir_long_paths[i] = nullptr;
        }
    }
    c.file_count = start_files_;
    c.subdir_count = start_subdirs_;
}

// The starting directory as the disk's first subdirectory entry; false ends the
// run (having said why).
bool IndexRun::add_starting_directory() {
    Catalog& c = catalog();
    // Skips the two-character drive part; set_drive puts the run's own letter and colon in front
    // of the rest.
    const char* setting = settings().start_path + 2;
    HeapBlock found;
    if (start_path_is_plain(setting)) {
        found = filedirx(working_path_.c_str(), ScanDirs, mode_);
        if (!found) {
            show_message(kGarbaged, 0);
            return false;
        }
        if (critical_error()) return true;  // reported after the walk
    }
    // A start path that is not plain leaves found null and gets the same message as an empty name
    // list.
    if (!found || !found.get()[0]) {
        show_message("Starting subdirectory not found", 0);
        return false;
    }
    // A listing records nothing, so knowing that the directory exists is enough.
    if (mode_ == IndexMode::Listing) return true;
    char* path = mem::copy_text(setting);
    if (!path) {
        show_message(kGarbaged, 0);
        return false;
    }
    c.subdir_paths[c.subdir_count] = path;
    c.subdir_disks[c.subdir_count] = c.disk_count;
    // Kept from before add_subdir, because the walk needs this entry's own index afterwards.
    uint32_t index = c.subdir_count;
    spelt_start_ = spelt_start_path(working_path_);
    const bool spelt = set_subdir_long_path(index, spelt_start_.c_str());
    // Either failure takes back the path and the long path. Only the failed long path is reported
    // here.
    if (!spelt || add_subdir()) {
        mem::release(path);
        c.subdir_paths[c.subdir_count] = nullptr;
        set_subdir_long_path(index, nullptr);
        if (!spelt) show_message(kGarbaged, 0);
        return false;
    }
    walk_state().current_subdir = index;
    return true;
}

// No file names are read in this mode, so the file count is set outright and bootable is '?',
// there being no COMMAND.COM to look for. Subdirectories are walked and counted only if
// dummy_subdirs is on.
bool IndexRun::walk_dummy() {
    Catalog& c = catalog();
    DiskRecord& d = c.disk_table[c.disk_count];
    d.files = 1;
    d.subdirs = 0;
    d.bootable = '?';
    if (settings().dummy_subdirs) {
        tvlifl(drive_root_.c_str(), IndexMode::Dummy, true);
        d.subdirs = static_cast<uint32_t>(c.subdir_count - start_subdirs_);
    }
    if (critical_error()) return sick_disk();
    platform::remove_guard();
    return true;
}

// Reads the disk's tree (steps that record), or lists it; false ends the run.
bool IndexRun::walk_disk() {
    platform::clear_abort();
    if (mode_ == IndexMode::Dummy) return walk_dummy();
    const bool listing = mode_ == IndexMode::Listing;
    if (!listing) write_text("Indexing...\n", kToScreen);
    if (settings().start_path[2] && !add_starting_directory()) {
        platform::remove_guard();
        if (!listing) discard_new_records();
        return false;
    }
    const char* long_root = settings().start_path[2] ? spelt_start_.c_str() : nullptr;
    // add_starting_directory also returns true after a critical error, so this test keeps the walk
    // off a disk that has already failed.
    if (!critical_error()) tvlifl(walk_root_.c_str(), mode_, false, long_root);
    if (critical_error()) {
        if (listing) {
            report_disk_error(kReportOnly, disk_at(catalog().disk_count));
            return false;
        }
        // The counts are set before sick_disk so that the record it keeps covers what was read up
        // to the error.
        set_counts();
        return sick_disk();
    }
    platform::remove_guard();
    // The counts belong to a new disk record, and a listing has none.
    if (listing) return false;
    set_counts();
    return true;
}

// The disk's counts from its records: .ID entries are not files.
void IndexRun::set_counts() {
    Catalog& c = catalog();
    DiskRecord& d = c.disk_table[c.disk_count];
    uint32_t id_entries = 0;
    d.bootable = 'N';
    for (uint32_t i = start_files_; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (is_id_entry(f)) ++id_entries;
        // A COMMAND.COM inside an archive does not make the disk bootable.
        if (!f.is_member() && match_name("COMMAND", f.name) && match_name("COM", f.ext))
            d.bootable = 'Y';
    }
    d.files = static_cast<uint32_t>(c.file_count - start_files_ - id_entries);
    d.subdirs = static_cast<uint32_t>(c.subdir_count - start_subdirs_);
}

// A critical error met during the walk: the disk stays as "Sick Disk  " with what
// was read, and the run ends.
bool IndexRun::sick_disk() {
    // The false returned below stops one_disk before finish_disk, so the steps there that replace
    // an old disk and call the hook are not run.
    keep_sick_disk();
    mark_changed();
    return false;
}

bool IndexRun::finish_disk() {
    Catalog& c = catalog();
    // Taken before remove_disk, which can change file_count.
    uint32_t added = static_cast<uint32_t>(c.file_count - start_files_);
    ++c.disk_count;
    mark_changed();
    if (old_disk_ >= 0) {
        // The old disk's records are the source of the comments, so this has to come before the
        // disk is removed. On failure the run ends with both disks in the catalogue.
        if (!carry_comments(static_cast<uint32_t>(old_disk_), start_files_)) {
            show_message(kGarbaged, 0);
            return false;
        }
        if (remove_disk(name_, "replaced ", 0) != 0)
            show_message("Internal error, unable to remove old disk from database", 0);
    }
    if (DiskIndexedHook hook = disk_indexed_hook()) hook(disk_at(c.disk_count - 1));
    // Switches between the two indexing drives: 0 becomes 1 and 1 becomes 0.
    selector_ = 1 - selector_;
    if (name_typed_) write_text("\vName used but not written to disk\n", kToScreen);
    if (mem::free_bytes() < 4096) {
        char text[64];
        std::snprintf(text, sizeof text, "Warning, only %lu bytes of memory left",
                      static_cast<unsigned long>(mem::free_bytes()));
        show_message(text, kMsgNoWait);
    }
    // The disk just read stays in the catalogue; only automatic comments and further disks are
    // given up.
    if (c.limit_reached) return false;
    if (settings().auto_comment) auto_comment_new_records(added);
    return true;
}

}  // namespace tv
