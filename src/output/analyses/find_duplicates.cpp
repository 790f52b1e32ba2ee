// The duplicate and unique analyses: after sorting by name, extension, date and
// time, size, disk and subdirectory, a file is a duplicate when it matches a
// neighbour.  The list is a ring, so the last entry is compared with the first.
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "output/analyses/analyses.h"
#include "output/listing/listing.h"
#include "output/sorting/sort_spec.h"
#include "output/sorting/sorting.h"

namespace tv {
namespace {

struct Matching {
    bool date_and_time = true;
    bool size = true;
};

bool same_file(const FileRecord& a, const FileRecord& b, const Matching& m) {
    if (std::strcmp(a.name, b.name) != 0 || std::strcmp(a.ext, b.ext) != 0) return false;
    if (m.size && a.size != b.size) return false;
    if (m.date_and_time && (a.date != b.date || a.time != b.time)) return false;
    return true;
}

const FileRecord& record(uint32_t entry) {
    return file_at(subset_index(entry));
}

}  // namespace

void find_duplicates(int mode) {
    Matching m;
    write_prompt("Require matching date and time before files are considered duplicates: ");
    m.date_and_time = ask_yes_no(1) == 1;
    write_prompt("Require matching size before files are considered duplicates: ");
    m.size = ask_yes_no(1) == 1;
    set_sort_keys(kDuplicateSortKeys);
    prompt_sort_keys(1);

    Catalog& c = catalog();
    const uint32_t n = c.subset_count;
    const uint32_t mark = c.file_count;
    // Marks overwrite slots already passed; the neighbours are compared by their
    // entries as they were before any marking.
    const uint32_t first = n > 0 ? c.subset[0] : 0;
    uint32_t previous = n > 0 ? c.subset[n - 1] : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t current = c.subset[i];
        const uint32_t next = i + 1 < n ? c.subset[i + 1] : first;
        const FileRecord& f = record(current);
        const bool duplicate =
            n > 1 && (same_file(f, record(next), m) || same_file(f, record(previous), m));
        if (duplicate == (mode == kUniqueFiles)) c.subset[i] = mark;
        previous = current;
    }
    pack_subset();
}

}  // namespace tv
