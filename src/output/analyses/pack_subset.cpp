/*
 * Squeezes the marked entries out of the SubsetList in place and reports the count that remains.
 */
#include <cstdio>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "output/analyses/analyses.h"

namespace tv {

void pack_subset() {
    Catalog& c = catalog();
    const uint32_t mark = c.file_count;
    uint32_t kept = 0;
    // kept never passes i, so a write lands only on a slot already read: 7, mark, 9 becomes 7, 9
    // with a count of 2.
    for (uint32_t i = 0; i < c.subset_count; ++i)
        if (c.subset[i] != mark) c.subset[kept++] = c.subset[i];
    c.subset_count = kept;
    fresh_line();
    char text[64];
    std::snprintf(text, sizeof text, "%u of these match dup/unique/backedup criteria\n", kept);
    write_prompt(text);
    if (kept == 0) wait_for_menu();
}

}  // namespace tv
