// An in-place sort of 16-bit entries that needs no memory beyond a fixed stack:
// quicksort on ranges of 7 entries or more, smaller part first so that the stack
// stays shallow, then one insertion pass that finishes the short ranges.
#include <utility>

#include "console/prompts.h"
#include "output/sorting/sorting.h"

namespace tv {
namespace {

constexpr int kStackDepth = 20;
constexpr int kShortRange = 7;  // ranges of fewer entries are left to the insertion pass

struct Range {
    int lo, hi;
};

// Partitions entries[lo..hi] around its middle entry; returns the pivot's place.
int partition(uint16_t* e, int lo, int hi, IndexCompare compare) {
    std::swap(e[lo], e[lo + (hi - lo) / 2]);
    int i = lo + 1, j = hi;
    while (i <= j) {
        while (i < j && compare(&e[i], &e[lo]) < 0) ++i;
        while (j >= i && compare(&e[lo], &e[j]) < 0) --j;
        if (i >= j) break;
        std::swap(e[i], e[j]);
        ++i;
        --j;
    }
    std::swap(e[lo], e[j]);
    return j;
}

void insertion_pass(uint16_t* e, int n, IndexCompare compare) {
    for (int q = 1; q < n; ++q)
        for (int p = q; p > 0 && compare(&e[p - 1], &e[p]) > 0; --p) std::swap(e[p - 1], e[p]);
}

}  // namespace

void sort_indices(uint16_t* entries, uint16_t count, IndexCompare compare) {
    if (count < 2) return;
    Range stack[kStackDepth];
    int depth = 0;
    stack[depth++] = {0, count - 1};
    while (depth > 0) {
        Range r = stack[--depth];
        if (r.hi < r.lo + kShortRange - 1) continue;
        int j = partition(entries, r.lo, r.hi, compare);
        Range left{r.lo, j - 1}, right{j + 1, r.hi};
        // The larger part goes on the stack first, so the smaller is taken next.
        Range first = left, second = right;
        if (left.hi - left.lo <= right.hi - right.lo) std::swap(first, second);
        for (const Range& part : {first, second}) {
            if (part.hi - part.lo < 1) continue;
            if (depth == kStackDepth) {
                // Cannot happen: taking the smaller part first bounds the depth by
                // log2 of the count.  The insertion pass still sorts everything.
                show_message("qsort failure", 0);
                depth = 0;
                break;
            }
            stack[depth++] = part;
        }
    }
    insertion_pass(entries, count, compare);
}

}  // namespace tv
