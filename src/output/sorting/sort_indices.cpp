// The sort of 32-bit index entries that every sorted output uses.
#include "output/sorting/sort_entries.h"
#include "output/sorting/sorting.h"

namespace tv {

void sort_indices(uint32_t* entries, uint32_t count, IndexCompare compare) {
    sort_entries(entries, count, compare, "qsort failure");
}

}  // namespace tv
