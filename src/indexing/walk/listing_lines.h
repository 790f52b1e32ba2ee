// The screen listing of a disk's tree: its line counter with the More prompt.
#pragma once

#include <cstddef>

namespace tv {

// Counts one line about to be printed from column 0, `cells` characters long: a
// line wider than the screen takes the rows it wraps onto (and one that fills its
// last row exactly, the blank row its new line leaves).  When the lines counted
// would reach the last of the rows that scroll (the screen height, or the rows
// below a menu box), the More prompt is shown first and the count starts again
// with this line.
void count_listing_line(size_t cells = 0);
void set_listing_lines(int count);

}  // namespace tv
