// A check of the Catalog's structural invariants (catalog.h), for tests and
// fault injection: counts within the tables, records grouped by disk, members
// after their archives, plain files in subdirectories of their own disk, and no
// long name or long path left in a free slot.
#pragma once

#include <string>

namespace tv {

// Empty when the Catalog keeps every invariant; otherwise the first fault found.
std::string catalog_fault();

}  // namespace tv
