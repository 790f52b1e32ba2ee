// Sorting the SubsetList: the key prompt, the file comparison and the in-place
// sort of 32-bit index arrays that every sorted output uses.
#pragma once

#include <cstdint>

#include "output/sorting/sort_spec.h"

namespace tv {

// A comparison of two array entries: negative when a goes first, positive when b
// goes first, 0 when they are not separated.
using IndexCompare = int (*)(const uint32_t* a, const uint32_t* b);

// Mode 0: the user types the keys (starting from the "Sort Keys" setting); mode 1:
// the keys already set are used without a prompt; mode 2: the keys already set are
// a fixed prefix to which the user may add.  Sorts the SubsetList when the first
// key is not 0.  0 done, 1 cancelled.
int prompt_sort_keys(int mode);

// Compares two files by the keys in force.
int compare_files(const uint32_t* a, const uint32_t* b);

// Sorts count entries in place: a quicksort with an explicit stack that leaves
// short ranges to one final insertion pass.  Not stable.
void sort_indices(uint32_t* entries, uint32_t count, IndexCompare compare);

// Whether the current file differs from the previous one (-1: none) on the keys
// in force; never when the first key is 0.
bool key_changed(int previous, uint32_t current);

}  // namespace tv
