// The screen pager of the listings.
#include <string>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/output.h"

namespace tv {
namespace {

constexpr uint32_t kPageMark = kPageStart;

// Writes the pager's text on the bottom line.  Unlike a bottom-line message it
// never scrolls, so a full page keeps its heading.
void bottom_line(const char* text) {
    ScreenState& s = screen_state();
    goto_xy(0, s.height - 1);
    if (settings().prompts_for_readers) {
        write_prompt(text);
    } else {
        int saved = s.role;
        select_role(kRoleHighlight);
        write_text(text, kToScreen);
        select_role(saved);
    }
    clear_to_eol();
}

bool is_arrow(uint16_t k) {
    return k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight;
}

// The position of the marked page start at or before `from`; 0 when none is.
int page_start_at_or_before(int from, const uint32_t* entries) {
    int p = from;
    while (p > 0 && !(entries[p] & kPageMark)) --p;
    return p > 0 ? p : 0;
}

}  // namespace

int page_prompt(int& position, int& page_counter, bool at_end, const uint32_t* entries) {
    if (at_end && page_counter < 3) {
        bottom_line("Hit any key to return to menu...");
        uint16_t k;
        do k = read_key();
        while (is_arrow(k));
        return 1;
    }
    const bool inverted = settings().invert_page_keys != 0;
    const char* back = inverted ? "PgDn" : "PgUp";
    const char* forward = inverted ? "PgUp" : "PgDn";
    const bool first_page = page_counter <= 2;
    std::string text;
    if (at_end)
        text = std::string("---End: ") + back + " or Q for menu---";
    else if (first_page)
        text = std::string("---Top: ") + forward + " or Q for menu---";
    else
        text = std::string("---") + back + "/" + forward + " or Q for menu---";
    bottom_line(text.c_str());
    while (true) {
        uint16_t k = read_key();
        if (k == key::kEsc || k == 'Q' || k == 'q') return 1;
        if (k == key::kHome) {
            page_counter = 1;
            position = -1;
            return 0;
        }
        if (k == key::kPgDn && !at_end) {
            position -= 1;
            return 0;
        }
        if (k == key::kPgUp && !first_page) {
            page_counter -= 2;
            // Back over the page just shown to its first entry, then to the first
            // entry of the page before it; never past the start of the list.
            int shown = page_start_at_or_before(position - 1, entries);
            int before = shown > 0 ? page_start_at_or_before(shown - 1, entries) : 0;
            position = before - 1;
            return 0;
        }
    }
}

}  // namespace tv
