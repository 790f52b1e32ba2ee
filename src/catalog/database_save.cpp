#include <strings.h>

#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/database_long_names.h"
#include "catalog/db_format.h"
#include "catalog/maintenance.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "platform/critical_error.h"
#include "platform/file.h"
#include "platform/host_reason.h"
#include "platform/safe_write.h"

namespace tv {
namespace {

void say(const char* text) {
    write_text(text, kToScreen);
}

void unable_to_open(const std::string& name) {
    char text[400];
    std::snprintf(text, sizeof text, "Unable to open file %s for output", name.c_str());
    show_message_with_reason(text, platform::take_host_reason());
}

// Moves the previous database to the .BAK name, replacing an older .BAK in the
// same step.  False, with both files as they were, when that cannot be done.
bool rotate_backup(const std::string& name, const std::string& bak) {
    platform::FileKind old_bak = platform::file_kind(bak);
    if (old_bak == platform::FileKind::Other) {
        show_message("Unable to erase old .BAK file, new file not saved", 0);
        return false;
    }
    if (!platform::replace_file(name, bak)) {
        char text[600];
        std::snprintf(text, sizeof text, "Unable to rename %s as %s, new file not saved",
                      name.c_str(), bak.c_str());
        show_message(text, 0);
        return false;
    }
    if (old_bak == platform::FileKind::Regular) say("Erasing old .BAK file\n");
    write_strings(false, {"Old file renamed ", bak.c_str(), "\n"});
    return true;
}

}  // namespace

bool catalog_fits_standard() {
    const Catalog& c = catalog();
    return fits_standard_variant(c.disk_count, c.subdir_count, c.file_count);
}

bool write_catalog(platform::File& f, bool extended) {
    Catalog& c = catalog();
    auto number = [&](uint32_t v) {
        return extended ? write_long(f, v) : write_word(f, static_cast<uint16_t>(v));
    };
    if (write_text_line(extended ? kExtendedMagic : kDatabaseMagic, f) ||
        write_text_line(kDatabaseVersion, f))
        return false;
    if (!number(c.disk_count) || !number(c.subdir_count) || !number(c.file_count)) return false;
    for (uint32_t i = 0; i < c.disk_count; ++i) {
        const DiskRecord& d = c.disk_table[i];
        uint8_t block[kExtendedDiskBlock];
        size_t size = extended ? kExtendedDiskBlock : kDiskBlock;
        if (extended)
            encode_extended_disk_block(d, block);
        else
            encode_disk_block(d, block);
        if (f.write(d.name, 11) != 11 || f.write(block, size) != size) return false;
    }
    for (uint32_t i = 0; i < c.subdir_count; ++i) {
        const char* path = c.subdir_paths[i] ? c.subdir_paths[i] : "";
        if (!number(c.subdir_disks[i]) || write_text_line(path, f)) return false;
    }
    for (uint32_t i = 0; i < c.file_count; ++i) {
        const FileRecord& r = c.file_table[i];
        size_t size = extended ? kExtendedFileBlock : kFileBlock;
        // A record without texts is built in the write buffer itself, its two
        // empty fields with it.
        if (!r.comment && !r.category) {
            if (char* at = f.reserve(size + 2)) {
                auto* out = reinterpret_cast<uint8_t*>(at);
                if (extended)
                    encode_extended_file_block(r, out);
                else
                    encode_file_block(r, out);
                at[size] = at[size + 1] = ' ';
                f.commit(size + 2);
                continue;
            }
        }
        uint8_t block[kExtendedFileBlock];
        if (extended)
            encode_extended_file_block(r, block);
        else
            encode_file_block(r, block);
        if (f.write(block, size) != size) return false;
        if (!write_text_field(f, r.comment) || !write_text_field(f, r.category)) return false;
    }
    if (!save_long_names(f)) return false;
    return f.flush() && !f.error();
}

bool save_database_as(const std::string& name) {
    // A catalogue beyond the standard variant is written extended; one that came
    // from an extended file already is, the others ask first.
    const bool extended = !catalog_fits_standard();
    if (extended && !catalog().loaded_extended) {
        write_strings(true, {"Output database size will require Tallyvol/Extended, is this "
                             "acceptable: "});
        if (!ask_yes_no(-1)) {
            show_message("Database not saved", kMsgNoBeep);
            return false;
        }
    }
    std::string bak = merge_name(".BAK", name);
    if (settings().create_bak && strcasecmp(bak.c_str(), name.c_str()) == 0) {
        show_message("You don't really want to use .BAK as the file extension do you?", 0);
        return false;
    }
    if (drive_ready(name.c_str())) return false;
    platform::take_host_reason();  // only this save's reason is shown
    // Only a regular file is a database: a device or a FIFO is never moved or written.
    if (platform::file_kind(name) == platform::FileKind::Other) {
        platform::record_host_reason("not a regular file: devices and FIFOs are never written");
        unable_to_open(name);
        return false;
    }
    bool exists = platform::file_exists(name);
    if (exists && !settings().create_bak) {
        write_strings(true, {name.c_str(), " already exists, OK to overwrite it (Y/N)? "});
        if (!ask_yes_no(-1)) {
            show_message("Database not saved", kMsgNoBeep);
            return false;
        }
    }

    platform::install_guard();
    std::unique_ptr<platform::SafeWrite> out = platform::SafeWrite::begin(name);
    platform::remove_guard();
    if (platform::critical_error_code() != 0) {
        show_message("Can't write, check disk for write protection", 0);
        return false;
    }
    if (!out) {
        unable_to_open(name);
        return false;
    }
    // The new database is complete on the disk before the previous one is moved:
    // a failure up to the rename leaves the old file and its .BAK untouched.
    const char* failure = nullptr;
    if (!write_catalog(out->file(), extended) || !out->flush())
        failure = "Error writing file";
    else if (!out->finish())
        failure = "Error closing file";
    else if (exists && settings().create_bak && !rotate_backup(name, bak))
        return false;
    write_strings(false, {"\nSaving to file ", name.c_str(), "..."});
    if (!failure && !out->commit()) failure = "Error writing file";
    if (failure) {
        show_message(failure, 0);
        return false;
    }
    say("\nReady\n");
    catalog().changed = false;
    return true;
}

}  // namespace tv
