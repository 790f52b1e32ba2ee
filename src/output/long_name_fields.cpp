/*
 * Picks, for a file index, the spelling of its name or subdirectory path that an output needs:
 * code page 437 for listings, ScreenText for the screen and UTF-8 for exports. The path functions
 * try container_long_path first and fall back on the 8.3 path. Only listed_path consults the
 * long-name setting.
 */
#include "output/long_name_fields.h"

#include "catalog/catalog.h"
#include "core/host_text.h"
#include "core/settings.h"

namespace tv {

bool long_names_shown() {
    return settings().show_long_names != 0;
}

const char* container_long_path(uint32_t file_index) {
    if (file_index >= catalog().file_count) return nullptr;
    const FileRecord* c = container_of(file_index);
    return c ? subdir_long_path(c->parent) : nullptr;
}

std::string listed_path(uint32_t file_index) {
    const char* path = long_names_shown() ? container_long_path(file_index) : nullptr;
    if (path) return host_text_cp437(path);
    // A null long path may also mean an index out of range, so the index is checked again before
    // the 8.3 lookup.
    if (file_index >= catalog().file_count) return "";
    const char* short_path = container_path(file_index);
    return short_path ? short_path : "";
}

ScreenText screen_path(uint32_t file_index) {
    if (const char* path = container_long_path(file_index)) return host_text_screen(path);
    ScreenText text;
    if (file_index < catalog().file_count) {
        const char* short_path = container_path(file_index);
        text.bytes = short_path ? short_path : "";
    }
    return text;
}

std::string export_long_name(uint32_t file_index) {
    if (file_index >= catalog().file_count) return "";
    const FileRecord& f = file_at(file_index);
    if (is_id_entry(f)) return "";
    if (f.long_name) return host_text_utf8(f.long_name);
    std::string name = cp437_text_utf8(f.name);
    // The dot is added only with an extension: README and TXT give "README.TXT", while README
    // alone stays "README".
    if (f.ext[0]) name += "." + cp437_text_utf8(f.ext);
    return name;
}

std::string export_long_path(uint32_t file_index) {
    if (const char* path = container_long_path(file_index)) return host_text_utf8(path);
    if (file_index >= catalog().file_count) return "";
    return cp437_text_utf8(container_path(file_index));
}

}  // namespace tv
