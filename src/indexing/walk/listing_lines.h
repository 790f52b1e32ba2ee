// The screen listing of a disk's tree: its line counter with the More prompt.
#pragma once

namespace tv {

// Counts one printed line; when the count reaches the number of rows that scroll
// (the screen height, or the rows below a menu box) the More prompt is shown and
// the count starts again at 1.
void count_listing_line();
void set_listing_lines(int count);

}  // namespace tv
