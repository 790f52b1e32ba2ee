// The screen listing of a disk's tree: its line counter with the More prompt,
// and the keyboard poll between listed names.
#pragma once

namespace tv {

// Counts one printed line; when the count reaches the screen height the More
// prompt is shown and the count starts again at 1.
void count_listing_line();
void set_listing_lines(int count);

// Looks at the keyboard without waiting: Ctrl-S pauses until the next key, Ctrl-C
// sets the abort flag; any other key is kept in the typeahead queue for later.
void poll_listing_keys();

}  // namespace tv
