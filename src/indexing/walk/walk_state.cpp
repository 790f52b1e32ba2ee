/*
 * Holds the single walk state shared by the scans and the listing.
 */
#include "indexing/walk/walk_state.h"

namespace tv {

WalkState& walk_state() {
    static WalkState state;
    return state;
}

void reset_walk_state() {
    walk_state() = WalkState{};
}

}  // namespace tv
