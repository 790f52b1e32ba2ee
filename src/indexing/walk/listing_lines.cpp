#include "indexing/walk/listing_lines.h"

#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/walk/walk_state.h"

namespace tv {
void count_listing_line() {
    int& lines = walk_state().listing_lines;
    if (++lines < screen_state().height) return;
    more_prompt();
    lines = 1;
}

void set_listing_lines(int count) {
    walk_state().listing_lines = count;
}

}  // namespace tv
