/*
 * Returns the program-wide state to its starting values by calling each module's own reset in a
 * fixed order, then the platform layer's. It keeps no state itself, so a module whose reset is not
 * called from here carries its values into the next run.
 */
#include "app/reset_state.h"

#include "app/hooks.h"
#include "app/menu_engine.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog/volume_order.h"
#include "comments/comment_editor.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "indexing/walk/walk_state.h"
#include "output/columns/multi_column.h"
#include "output/disk_selection.h"
#include "output/output_target.h"
#include "output/printer/printer_definition.h"
#include "output/selection/selection_criteria.h"
#include "output/sorting/sort_spec.h"
#include "platform/critical_error.h"
#include "platform/drives.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {

void reset_all_state() {
    // From the top down: the output closes its file before the catalogue's memory
    // goes, and the budget is reset once everything is released.
    reset_menus();
    reset_comment_editor();
    // Assigning through the accessor overwrites the shared limits themselves with a freshly
    // initialised value.
    limits_in_effect() = {};
    reset_output_target();
    reset_selection();
    reset_sort_spec();
    reset_disk_selection();
    reset_printer_definition();
    reset_column_count_default();
    reset_volume_sort_option();
    // An indexing run left by an exception does not reach its own clearing of this hook, so its
    // callback could otherwise report disks in a later run.
    set_disk_indexed_hook(nullptr);
    reset_walk_state();
    reset_catalog();
    reset_keyboard();
    reset_prompts();
    reset_screen();
    reset_settings();
    reset_program();
    // Follows the module resets so that none of them can undo a hook set here.
    install_hooks();
    platform::remove_guard();
    platform::clear_critical_error();
    platform::clear_abort();
    platform::unmap_all_drives();
    mem::set_budget(mem::default_budget());
    mem::fail_allocation(0);
}

}  // namespace tv
