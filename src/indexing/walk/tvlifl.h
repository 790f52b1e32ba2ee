// The directory walk: a disk's tree, depth first.
#pragma once

#include <cstddef>

#include "indexing/index_mode.h"

namespace tv {

// Walks the tree below path (a directory ending in a backslash, "A:\\" for a
// disk's root).  For each directory: its files (unless directories_only), the
// descriptions of its DESCRIPT.ION, then for each subdirectory in the order found
// a subdirectory entry, its .ID entry, and the walk below it.  In Listing mode
// the tree is printed instead and nothing is recorded.  Ends early when
// limit_reached is set; Ctrl-C ends each scan.  long_root is path as the medium
// spells it, in the form of a subdirectory entry ("\\My Games"); null takes the
// DOS path.  The subdirectories' long paths are built from it.
void tvlifl(const char* path, IndexMode mode, bool directories_only,
            const char* long_root = nullptr);

// Subdirectory paths the catalogue can hold: the database file keeps at most
// this many characters of a path.
constexpr size_t kMaxSubdirPath = 254;

}  // namespace tv
