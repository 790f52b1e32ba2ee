/*
 * Sends each long name to the output that received its record, looking up output and new number in
 * the maps the record copy filled. Both writers are fed in a single pass over the input section
 * and finished at the end.
 */
#include "tools/tvsplit/split_long_names.h"

namespace tv::tools {

bool copy_split_long_names(SplitJob& job, RunMap& subdirs, RunMap& files, int& failed_out) {
    SectionInput in(*job.in, job.header, job.in_name);
    LongNameWriter out[2] = {LongNameWriter(*job.out[0]), LongNameWriter(*job.out[1])};
    bool dropped = false;
    while (const LongNameEntry* e = in.peek()) {
        const bool subdir = e->kind == LongNameKind::Subdir;
        const char* name = e->name.data();
        const size_t length = e->name.size();
        // The maps hold no entry for the root, so it bypasses the lookup.
        if (subdir && e->number == 0) {  // Root, in both outputs
            for (int k = 0; k < 2; ++k)
                if (!out[k].add(e->kind, 0, name, length)) return failed_out = k, false;
        } else {
            uint8_t k = 0;
            uint32_t number = 0;
            if ((subdir ? subdirs : files).find(e->number, k, number)) {
                if (!out[k].add(e->kind, number, name, length)) return failed_out = k, false;
            } else {
                // A missing number counts as dropped only when a map reports a loss; the warning
                // then comes once.
                dropped = dropped || subdirs.lost() || files.lost();
            }
        }
        in.take();
    }
    if (dropped) warn_long_names_dropped();
    for (int k = 0; k < 2; ++k)
        if (!out[k].finish()) return failed_out = k, false;
    return true;
}

}  // namespace tv::tools
