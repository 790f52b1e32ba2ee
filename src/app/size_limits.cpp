#include "app/size_limits.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

#include "app/database_dialogue.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/database.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv {
namespace {

LimitsInEffect in_effect;

// TALLYVOL/Extended's largest table: the top bit of a 32-bit index stays free for
// the page mark of the SubsetList and the member flag of the file format.
constexpr uint32_t kExtendedMaxTableSize = 0x7FFFFFFF;

// Each limit holds at least one entry (Root needs a subdirectory slot) and at most
// the largest table size of the edition.
uint32_t capped(uint32_t v) {
    return std::clamp<uint32_t>(
        v, 1, program().extended_edition ? kExtendedMaxTableSize : uint32_t{kMaxTableSize});
}

bool limits_changed() {
    const Settings& s = settings();
    return in_effect.files == 0 || s.max_files != in_effect.files ||
           s.max_subdirs != in_effect.subdirs || s.max_disks != in_effect.disks;
}

// Sizes of one entry in the original 16-bit layout: they decide which tables fit
// in one block of at most 65535 bytes.
constexpr size_t kDosSubsetEntry = 2, kDosPathEntry = 4, kDosDiskEntry = 2;

// With ask_about_data, new limits and a catalogue in memory ask before the data
// goes (a plain load of a configuration and its database replaces it anyway).
int check_and_allocate(bool ask_about_data) {
    Settings& s = settings();
    Catalog& c = catalog();
    bool changed = limits_changed();
    if (c.disk_count > 0 && changed && ask_about_data) {
        show_message(
            "Size limits cannot be changed with a database in memory.\nDo you want to erase data "
            "in memory? ",
            kMsgNoBeep | kMsgNoWait);
        if (!ask_yes_no(0)) {
            s.max_files = in_effect.files;
            s.max_subdirs = in_effect.subdirs;
            s.max_disks = in_effect.disks;
            return 0;
        }
    }
    if (!changed) return 0;
    c.previous_subset_valid = false;
    release_catalog_tables();
    if (!allocate_tables()) {
        in_effect = LimitsInEffect{};
        show_message("Not enough memory.  Do you want to give up and return to DOS? ", kMsgNoWait);
        if (ask_yes_no(0)) {
            restore_console();
            exit_program(1);
        }
        program().tables_failed = true;
        return 1;
    }
    program().tables_failed = false;
    return 0;
}

template <class Record>
bool default_is_zero() {
    alignas(Record) unsigned char bytes[sizeof(Record)] = {};
    new (bytes) Record();
    return std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; });
}

}  // namespace

LimitsInEffect& limits_in_effect() {
    return in_effect;
}

// A zero-filled table of count entries.  The standard edition keeps the real-mode
// rule that some tables fit in one block of 65535 bytes (dos_size: one entry in
// the 16-bit layout); TALLYVOL/Extended has no such rule.
template <class Entry>
Entry* table(size_t count, size_t dos_size) {
    if (program().extended_edition)
        return static_cast<Entry*>(mem::alloc_huge(sizeof(Entry) * count));
    return static_cast<Entry*>(mem::alloc_cleared(count, dos_size, sizeof(Entry)));
}

bool allocate_tables() {
    Settings& s = settings();
    Catalog& c = catalog();
    s.max_files = capped(s.max_files);
    s.max_subdirs = capped(s.max_subdirs);
    s.max_disks = capped(s.max_disks);
    const uint32_t subset_size = std::max(s.max_files, s.max_disks);
    c.file_table = static_cast<FileRecord*>(mem::alloc_huge(sizeof(FileRecord) * s.max_files));
    c.subset = table<uint32_t>(subset_size, kDosSubsetEntry);
    c.subdir_paths = table<char*>(s.max_subdirs, kDosPathEntry);
    c.subdir_disks = table<uint32_t>(s.max_subdirs, kDosDiskEntry);
    // Long paths are not bound by the 16-bit block size: a table of their own.
    c.subdir_long_paths = static_cast<char**>(mem::alloc_huge(sizeof(char*) * s.max_subdirs));
    c.disk_table = static_cast<DiskRecord*>(mem::alloc_huge(sizeof(DiskRecord) * s.max_disks));
    if (!c.file_table || !c.subset || !c.subdir_paths || !c.subdir_long_paths || !c.subdir_disks ||
        !c.disk_table) {
        release_catalog_tables();
        return false;
    }
    // The table comes zero-filled from pages nobody has touched yet; a record whose
    // default is all zero bytes is already there (constructing 16,383 of them would
    // touch every page before the first is used).
    if (!default_is_zero<FileRecord>())
        for (uint32_t i = 0; i < s.max_files; ++i) new (&c.file_table[i]) FileRecord();
    if (!default_is_zero<DiskRecord>())
        for (uint32_t i = 0; i < s.max_disks; ++i) new (&c.disk_table[i]) DiskRecord();
    c.max_files = s.max_files;
    c.max_subdirs = s.max_subdirs;
    c.max_disks = s.max_disks;
    c.subset_capacity = subset_size;
    in_effect = {s.max_files, s.max_subdirs, s.max_disks};
    if (!make_root()) {
        release_catalog_tables();
        return false;
    }
    return true;
}

int size_limits(int mode) {
    Program& p = program();
    int result = 0;
    switch (mode) {
        case kLimitsStartUp:
            apply_setting_defaults();
            if (getconf(kCurrentConfigurationName)) p.database_named = false;
            result = check_and_allocate(true);
            if (result == 0) gettvl(kGetDatabase);
            break;
        case kLimitsLoadConfiguration:
            return load_configuration_and_database(false);
        case kLimitsApply:
            result = check_and_allocate(true);
            break;
        case kLimitsAllocateAndShow:
            result = check_and_allocate(true);
            if (result == 0) show_statistics();
            break;
    }
    if (result == 0) p.database_named = false;
    return result;
}

int load_configuration_and_database(bool merging) {
    Program& p = program();
    // A file that cannot be read leaves the settings as they are.
    getconf(kCurrentConfigurationName);
    int result = check_and_allocate(merging);
    if (result) return result;
    p.database_name = make_name(".DIR", p.config_name, "");
    p.database_named = false;
    if (!merging) catalog().changed = false;
    read_database(p.database_name, merging);
    return 0;
}

void show_statistics() {
    Catalog& c = catalog();
    ScreenState& s = screen_state();
    goto_next_message_row();
    char text[600];
    std::snprintf(
        text, sizeof text,
        "%10ld  files          (%ld max)\n%10ld  subdirectories (%ld max)\n%10ld  disks          "
        "(%ld max)\n%10ld  bytes of (contiguous) memory remaining.\n\nCurrent database name: %s",
        static_cast<long>(c.file_count), static_cast<long>(in_effect.files),
        static_cast<long>(c.subdir_count), static_cast<long>(in_effect.subdirs),
        static_cast<long>(c.disk_count), static_cast<long>(in_effect.disks),
        static_cast<long>(mem::free_bytes()), program().database_name.c_str());
    write_prompt(text);
    s.next_message_row += 7;
    s.action_area_written = true;
}

}  // namespace tv
