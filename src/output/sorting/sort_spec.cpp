/*
 * Keeps the run's single sort specification and fills it from signed key numbers.
 */
#include "output/sorting/sort_spec.h"

namespace tv {
namespace {

SortSpec& instance() {
    static SortSpec s;
    return s;
}

}  // namespace

SortSpec& sort_spec() {
    return instance();
}
void reset_sort_spec() {
    instance() = SortSpec{};
}

void set_sort_keys(std::initializer_list<int> keys) {
    SortSpec& s = instance();
    s.key_count = 0;
    for (int k : keys) {
        // Keys past the twelfth are ignored.
        if (s.key_count == kMaxSortKeys) break;
        // Magnitude and sign are stored apart: -7 becomes key 7 with direction -1.
        s.keys[s.key_count] = static_cast<uint16_t>(k < 0 ? -k : k);
        s.directions[s.key_count] = static_cast<int16_t>(k < 0 ? -1 : 1);
        ++s.key_count;
    }
}

}  // namespace tv
