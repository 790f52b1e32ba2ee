// What the indexing run and the directory walk share while a disk is read.
#pragma once

#include <cstdint>

namespace tv {

struct WalkState {
    uint32_t current_subdir = 0;  // the subdirectory entry new file records belong to
    uint16_t volume_date = 0;     // of the label entry the last label scan found; 0 without
    uint16_t volume_time = 0;
    int listing_lines = 0;  // lines a listing printed since the last More prompt
};

WalkState& walk_state();
void reset_walk_state();

}  // namespace tv
