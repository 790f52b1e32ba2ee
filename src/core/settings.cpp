/*
 * Holds the one Settings object, a function-local static built on first use, and gives it its
 * start values. The object owns the heap-allocated exception list, so both resetting and applying
 * defaults free that list before replacing the pointer. The defaults also set the date style
 * before the date order is derived from it.
 */
#include "core/settings.h"

#include <cstring>

#include "core/program.h"
#include "platform/memory.h"

namespace tv {
namespace {
Settings& instance() {
    static Settings s;
    return s;
}
}  // namespace

Settings& settings() {
    return instance();
}

void reset_settings() {
    free_spec_list(instance().exceptions);
    instance() = Settings{};
}

void set_drive_letter(int which, char letter) {
    Settings& s = settings();
    // The index is not checked here and must be 0 to 2.
    s.drive_root[which][0] = letter;
    s.drive_spec[which][0] = letter;
}

void apply_setting_defaults() {
    Settings& s = settings();
    bool roomy = mem::free_bytes() > 119000;
    s.max_files = roomy ? 3000 : 1000;
    s.max_disks = roomy ? 300 : 100;
    s.max_subdirs = roomy ? 600 : 200;
    // TALLYVOL/Extended with room to spare starts with tables for today's disks
    // (a million files take some 70 MB, and pages never used cost nothing).
    if (program().extended_edition && mem::free_bytes() > (int64_t{512} << 20)) {
        s.max_files = 1000000;
        s.max_disks = 10000;
        s.max_subdirs = 100000;
    }
    s.paper_width = 80;
    s.paper_length = 66;
    s.change_prompt = 1;
    s.ibm_function_keys = 1;
    s.create_bak = 1;
    s.show_category = s.show_comment = s.show_archive = s.show_subdir = s.show_volume = 1;
    s.show_seconds = s.show_time = s.show_date = s.show_size = 1;
    s.date_style = 0;
    update_date_style();
    free_spec_list(s.exceptions);
    // When memory runs out this is null, which the list functions take as an empty list.
    s.exceptions = new_spec_entry("COMMAND", "COM");
    for (int d = 0; d < 3; ++d) {
        // Both strings fill their arrays exactly, terminator included: 4 and 7 bytes.
        std::strcpy(s.drive_root[d], "A:\\");
        std::strcpy(s.drive_spec[d], "A:\\*.*");
    }
    std::strcpy(s.start_path, "A:");
}

void update_date_style() {
    Settings& s = settings();
    if (s.date_style > 3) s.date_style = 0;
    // Indices into {day, month, year}.
    static const int orders[4][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 1, 2}};
    // Style 0 copies {1, 0, 2}, which gives month, day, year.
    std::memcpy(s.date_order, orders[s.date_style], sizeof s.date_order);
}

}  // namespace tv
