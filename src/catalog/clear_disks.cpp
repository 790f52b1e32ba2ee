// Clearing the whole catalogue from memory.
#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "console/prompts.h"
#include "console/screen.h"

namespace tv {

void clear_all_disks() {
    if (require_disks()) return;
    Catalog& c = catalog();
    if (c.changed) show_message("Warning: in-memory data has not been saved to disk\n", kMsgNoWait);
    write_prompt("\nClear database in memory? ");
    if (ask_yes_no(c.changed ? 0 : 1) != 1) return;
    free_catalog();
    if (!make_root()) show_message("Out of memory in routine clear_all_disks", 0);
    // Whether the data was saved stays as it was: clearing saves nothing.
}

}  // namespace tv
