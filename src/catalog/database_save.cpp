#include <strings.h>

#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/db_format.h"
#include "catalog/maintenance.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "platform/critical_error.h"
#include "platform/file.h"

namespace tv {
namespace {

void say(const char* text) {
    write_text(text, kToScreen);
}

// Moves an existing database aside as the .BAK file, or asks before overwriting
// it.  False when the save must not go on.
bool make_room_for(const std::string& name, const std::string& bak) {
    if (!platform::file_exists(name)) return true;
    if (settings().create_bak) {
        if (platform::file_exists(bak)) {
            if (!platform::remove_file(bak)) {
                show_message("Unable to erase old .BAK file, new file not saved", 0);
                return false;
            }
            say("Erasing old .BAK file\n");
        }
        if (!platform::rename_file(name, bak)) {
            char text[600];
            std::snprintf(text, sizeof text, "Unable to rename %s as %s, new file not saved",
                          name.c_str(), bak.c_str());
            show_message(text, 0);
            return false;
        }
        write_strings(false, {"Old file renamed ", bak.c_str(), "\n"});
        return true;
    }
    write_strings(true, {name.c_str(), " already exists, OK to overwrite it (Y/N)? "});
    if (ask_yes_no(-1)) return true;
    show_message("Database not saved", kMsgNoBeep);
    return false;
}

}  // namespace

bool write_catalog(platform::File& f) {
    Catalog& c = catalog();
    if (write_text_line(kDatabaseMagic, f) || write_text_line(kDatabaseVersion, f)) return false;
    if (!write_word(f, c.disk_count) || !write_word(f, c.subdir_count) ||
        !write_word(f, c.file_count))
        return false;
    for (uint16_t i = 0; i < c.disk_count; ++i) {
        const DiskRecord& d = c.disk_table[i];
        uint8_t block[kDiskBlock];
        encode_disk_block(d, block);
        if (f.write(d.name, 11) != 11 || f.write(block, kDiskBlock) != kDiskBlock) return false;
    }
    for (uint16_t i = 0; i < c.subdir_count; ++i) {
        const char* path = c.subdir_paths[i] ? c.subdir_paths[i] : "";
        if (!write_word(f, c.subdir_disks[i]) || write_text_line(path, f)) return false;
    }
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& r = c.file_table[i];
        uint8_t block[kFileBlock];
        encode_file_block(r, block);
        if (f.write(block, kFileBlock) != kFileBlock) return false;
        if (!write_text_field(f, r.comment) || !write_text_field(f, r.category)) return false;
    }
    return !f.error();
}

int blank_in_name(std::string& name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.find(' ') == std::string::npos) return 0;
    show_message("You don't really want a blank in the middle\nof the file name do you?",
                 kMsgNoBeep);
    return 1;
}

bool save_database_as(const std::string& name) {
    std::string bak = merge_name(".BAK", name);
    if (settings().create_bak && strcasecmp(bak.c_str(), name.c_str()) == 0) {
        show_message("You don't really want to use .BAK as the file extension do you?", 0);
        return false;
    }
    if (drive_ready(name.c_str())) return false;
    if (!make_room_for(name, bak)) return false;

    platform::install_guard();
    auto file = platform::open_file(name, platform::OpenMode::Write);
    platform::remove_guard();
    if (platform::critical_error_code() != 0) {
        show_message("Can't write, check disk for write protection", 0);
        return false;
    }
    if (!file) {
        char text[400];
        std::snprintf(text, sizeof text, "Unable to open file %s for output", name.c_str());
        show_message(text, 0);
        return false;
    }
    write_strings(false, {"\nSaving to file ", name.c_str(), "..."});
    if (!write_catalog(*file)) {
        show_message("Error writing file", 0);
        file->close();
        return false;
    }
    if (!file->close()) {
        show_message("Error closing file", 0);
        return false;
    }
    say("\nReady\n");
    catalog().changed = false;
    return true;
}

}  // namespace tv
