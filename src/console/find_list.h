// Looking up an entry of a file specification list by its position.
#pragma once

#include "core/spec_list.h"

namespace tv {

// The n-th entry (0 = the head), or null past the end.  A negative n shows
// "find_list called with n < 0" and gives null.
SpecEntry* find_list(int n, SpecEntry* head);

}  // namespace tv
