// The indexing run's loop: for each disk the prompt, the drive, its space and
// label, its name, its records and its walk.
#include "indexing/diskadd.h"

#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/index_run.h"
#include "indexing/plain_text.h"
#include "indexing/start_path.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/listing_lines.h"
#include "platform/critical_error.h"
#include "platform/drives.h"

namespace tv {

bool IndexRun::begin() {
    Settings& s = settings();
    if (mode_ == IndexMode::Dummy) {
        if (!s.make_id_entries) {
            show_message("Must enable .ID entries to make dummy entries", 0);
            return false;
        }
        show_message("Making dummy entries into database (file names not entered)", kMsgNoWait);
    }
    if (mode_ == IndexMode::ManualName) {
        show_message("Indexing with manual name override.  Do you want mixed-case labels? ",
                     kMsgNoWait);
        upper_names_ = ask_yes_no(0) == 0;
    }
    normalise_start_path(s.start_path);
    selector_ = 0;
    // Each run reads a changer from its first image, whatever an earlier one took.
    platform::restart_changers();
    return true;
}

void IndexRun::set_drive() {
    Settings& s = settings();
    letter_ = s.drive_letter(selector_);
    working_path_ = std::string(1, letter_) + ":" + (s.start_path + 2);
    walk_root_ = working_path_ + "\\";
    drive_root_ = std::string(1, letter_) + ":\\";
}

bool IndexRun::room_for_disk() {
    Catalog& c = catalog();
    char text[64];
    if (c.file_count >= c.max_files) {
        std::snprintf(text, sizeof text, "Reached limit of %d files", c.max_files);
        show_message(text, 0);
        return false;
    }
    // Every disk needs room for its subdirectories as well.
    if (c.subdir_count >= c.max_subdirs) {
        std::snprintf(text, sizeof text, "Reached limit of %d subdirectories", c.max_subdirs);
        show_message(text, 0);
        return false;
    }
    return disk_room() == 0;
}

// The disk prompt; a changer drive then takes its next image, whose name is
// shown.  False when the user is done.
bool IndexRun::next_disk_inserted() {
    char letter[2] = {letter_, '\0'};
    write_strings(true, {"\vHit space bar to read next disk from drive ", letter,
                         ", any other key if done: "});
    if (ask_key(-1) != ' ') return false;
    if (platform::is_changer(letter_)) {
        std::string image = platform::next_disk(letter_);
        if (!image.empty()) {
            size_t slash = image.find_last_of('/');
            write_plain(image.c_str() + (slash == std::string::npos ? 0 : slash + 1));
            newline(kToScreen);
        }
    }
    return true;
}

bool IndexRun::critical_error() const {
    return platform::critical_error_code() != 0;
}

// The drive's free and total space, under the critical-error guard.
bool IndexRun::read_space() {
    Catalog& c = catalog();
    c.limit_reached = false;
    platform::install_guard();
    platform::SpaceAnswer answer = platform::disk_space(letter_ & 0x1F, space_);
    if (critical_error()) {
        report_disk_error(kReportOnly, disk_at(c.disk_count));
        return false;
    }
    if (answer == platform::SpaceAnswer::InvalidDrive) {
        platform::remove_guard();
        report_invalid_drive(letter_, true);
        return false;
    }
    fresh_line();
    return true;
}

bool IndexRun::one_disk() {
    // The guard is in place only while a disk is read.
    platform::remove_guard();
    set_drive();
    if (!room_for_disk()) return false;
    if (mode_ != IndexMode::Listing && !next_disk_inserted()) return false;
    if (drive_ready(drive_root_.c_str())) return false;
    if (!read_space()) return false;
    const char* search_spec = settings().drive_spec[selector_];
    while (true) {
        set_listing_lines(1);
        label_ = filedirx(search_spec, ScanLabel, mode_);
        if (critical_error()) {
            report_disk_error(kReportOnly, disk_at(catalog().disk_count));
            return false;
        }
        if (mode_ == IndexMode::Listing) {
            walk_disk();
            return false;  // a listing shows one disk
        }
        Naming n = name_disk();
        if (n == Naming::EndRun) return false;
        if (n == Naming::NextDisk) return true;
        if (n == Naming::Named) break;
    }
    if (!settle_old_disk()) return false;
    if (!make_disk_record()) return false;
    if (!walk_disk()) return false;
    return finish_disk();
}

namespace {
DiskIndexedHook indexed_hook = nullptr;
}  // namespace

void set_disk_indexed_hook(DiskIndexedHook hook) {
    indexed_hook = hook;
}

DiskIndexedHook disk_indexed_hook() {
    return indexed_hook;
}

void diskadd(IndexMode mode) {
    IndexRun run(mode);
    if (run.begin())
        while (run.one_disk()) {
        }
    platform::remove_guard();
}

}  // namespace tv
