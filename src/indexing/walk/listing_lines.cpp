#include "indexing/walk/listing_lines.h"

#include <algorithm>

#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/walk/walk_state.h"

namespace tv {
void count_listing_line(size_t cells) {
    // Under a menu box only the rows from the scroll top row down scroll: a page
    // is as many lines as those rows hold, the More prompt's row included.  The
    // console of the "DOS" method scrolls the whole screen.
    const ScreenState& s = screen_state();
    const int fixed_rows = video_method() ? std::clamp(s.scroll_top, 0, s.height - 1) : 0;
    const int page = s.height - fixed_rows;
    // Writing up to the last column moves the cursor to the next row, and the new
    // line then moves it once more.
    const int rows = static_cast<int>(cells / static_cast<size_t>(std::max(s.width, 1))) + 1;
    int& lines = walk_state().listing_lines;
    if (lines + rows < page) {
        lines += rows;
        return;
    }
    more_prompt();
    lines = rows;
}

void set_listing_lines(int count) {
    walk_state().listing_lines = count;
}

}  // namespace tv
