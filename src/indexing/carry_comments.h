// Comments and categories of a disk that is indexed again, carried over to the
// records of its new copy.
#pragma once

#include <cstdint>

namespace tv {

// For every record of old_disk with a comment or a category, every new record
// (from new_first on) that is the same file gets them: the same name, extension
// and directory, and, for archive members, the same archive.  A new record keeps
// a comment of its own; the old category replaces the new one.  False when memory
// ran out.
bool carry_comments(uint32_t old_disk, uint32_t new_first);

}  // namespace tv
