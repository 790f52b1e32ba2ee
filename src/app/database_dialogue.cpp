#include "app/database_dialogue.h"

#include <cstring>
#include <optional>
#include <string>

#include "app/menu_tables.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/database.h"
#include "catalog/maintenance.h"
#include "console/file_window.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "output/volumes/volume_listing.h"

namespace tv {
namespace {

// Whether the file is merged into the catalogue in memory (nothing to ask when it
// is empty); nothing when the user would rather keep unsaved data.
std::optional<bool> ask_merge() {
    Catalog& c = catalog();
    if (c.disk_count == 0) return false;
    write_prompt("\nMerge with in-memory database? ");
    bool merging = ask_yes_no(-1) == 1;
    if (!merging && c.changed) {
        write_prompt(
            "\nDatabase has not been saved, reading will destroy the in-memory data.\nDo you want "
            "to do this? ");
        if (!ask_yes_no(0)) return std::nullopt;
    }
    return merging;
}

}  // namespace

void gettvl(int mode) {
    Program& p = program();
    // After a failed allocation there are no tables to load into: allocate again
    // (the user may have lowered the limits since), and give up while that fails.
    if (!catalog().file_table) {
        bool named = p.database_named;
        if (size_limits(kLimitsApply)) return;
        p.database_named = named;
    }
    std::optional<bool> merging = ask_merge();
    if (!merging) return;
    if (mode == 1) {
        ask_configuration_name(0);
        if (command_aborted()) return;
        // Without tables nothing can be loaded: as at start-up, the user sets the
        // limits first.
        if (load_configuration_and_database(*merging)) run_menu(size_limits_menu(), false);
        return;
    }
    if (p.database_named) {
        p.database_named = false;
    } else {
        ask_database_name(0);
        if (command_aborted()) return;
    }
    read_database(p.database_name, *merging);
}

bool read_database(const std::string& name, bool merging) {
    program().load_failed = !load_database(name, merging);
    if (program().load_failed) return false;
    if (merging) merged_volume_listing();
    return true;
}

void save_database() {
    if (require_disks()) return;
    ask_database_name(1);
    if (command_aborted()) return;
    std::string& name = program().database_name;
    if (blank_in_name(name)) return;
    save_database_as(name);
}

}  // namespace tv
