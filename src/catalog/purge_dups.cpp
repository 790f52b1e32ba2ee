// Purging duplicate volumes: the disks sorted by name with the one to keep first
// in each group of equal names, then every other disk of the group removed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "catalog/volume_order.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "platform/memory.h"

namespace tv {

void purge_dups() {
    if (require_disks()) return;
    Catalog& c = catalog();
    const uint32_t n = c.disk_count;
    auto* order = static_cast<uint32_t*>(mem::alloc(sizeof(uint32_t) * n));
    if (!order) {
        show_message("Out of memory in routine purge_dups", 0);
        return;
    }
    write_prompt("\nSorting volume names\n");
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    set_volume_sort_option(kPurgeOrder);
    // The purge order separates every two disks, so any sort gives this order.
    std::sort(order, order + n, [](uint32_t a, uint32_t b) { return compare_volumes(&a, &b) < 0; });

    // Each disk is compared with the survivor of its run (position s), not with
    // the entry before it: that one may have been removed, and its index then
    // names whichever disk moved into its slot.
    int removals = 0;
    uint32_t s = 0;
    for (uint32_t i = 1; i < n; ++i) {
        const char* survivor = disk_at(order[s]).name;
        if (std::strncmp(disk_at(order[i]).name, survivor, 11) != 0) {
            s = i;
            continue;
        }
        const uint32_t removed = order[i];
        char name[12];
        std::memcpy(name, disk_at(removed).name, sizeof name);
        if (remove_disk(name, "- duplicate deleted\n", removed) != 0) {
            show_message("Error: unable to remove duplicates", 0);
            break;
        }
        for (uint32_t p = s; p < n; ++p)
            if (order[p] > removed) --order[p];
        ++removals;
    }
    mem::release(order);
    fresh_line();
    char text[40];
    std::snprintf(text, sizeof text, "%d duplicates removed", removals);
    write_prompt(text);
}

}  // namespace tv
