// The in-place sort behind sort_indices, for entries of any type and any count:
// quicksort on ranges of 7 entries or more, smaller part first so that the fixed
// stack stays shallow, then one insertion pass that finishes the short ranges.
// The companion programs sort 32-bit disk indices and 12-byte name slots with it.
#pragma once

#include <cstddef>
#include <utility>

#include "console/prompts.h"

namespace tv {

// compare(a, b): negative when *a goes first, positive when *b goes first.
// failure is the message shown should the stack ever overflow (it cannot: the
// smaller part is always taken first).
template <typename T, typename Compare>
void sort_entries(T* e, size_t count, Compare compare, const char* failure) {
    if (count < 2) return;
    constexpr int kStackDepth = 64;
    constexpr ptrdiff_t kShortRange = 7;  // shorter ranges are left to the insertion pass
    struct Range {
        ptrdiff_t lo, hi;
    };
    Range stack[kStackDepth];
    int depth = 0;
    stack[depth++] = {0, static_cast<ptrdiff_t>(count) - 1};
    while (depth > 0) {
        Range r = stack[--depth];
        if (r.hi < r.lo + kShortRange - 1) continue;
        // Partition around the middle entry.
        std::swap(e[r.lo], e[r.lo + (r.hi - r.lo) / 2]);
        ptrdiff_t i = r.lo + 1, j = r.hi;
        while (i <= j) {
            while (i < j && compare(&e[i], &e[r.lo]) < 0) ++i;
            while (j >= i && compare(&e[r.lo], &e[j]) < 0) --j;
            if (i >= j) break;
            std::swap(e[i], e[j]);
            ++i;
            --j;
        }
        std::swap(e[r.lo], e[j]);
        Range left{r.lo, j - 1}, right{j + 1, r.hi};
        // The larger part goes on the stack first, so the smaller is taken next.
        Range first = left, second = right;
        if (left.hi - left.lo <= right.hi - right.lo) std::swap(first, second);
        for (const Range& part : {first, second}) {
            if (part.hi - part.lo < 1) continue;
            if (depth == kStackDepth) {
                show_message(failure, 0);
                depth = 0;
                break;
            }
            stack[depth++] = part;
        }
    }
    for (size_t q = 1; q < count; ++q)
        for (size_t p = q; p > 0 && compare(&e[p - 1], &e[p]) > 0; --p) std::swap(e[p - 1], e[p]);
}

}  // namespace tv
