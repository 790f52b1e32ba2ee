// Colours and boxes: the attribute of each colour role, selecting a role (an SGR
// sequence in the "DOS" method), painting bars and shadows, and the double-line
// menu box.
#include <algorithm>
#include <cstdio>

#include "console/screen.h"
#include "console/screen_cells.h"
#include "core/settings.h"

namespace tv {
namespace {

using namespace screen_cells;

// ANSI colour order to PC colour bits.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

uint8_t role_attribute(int role) {
    const Settings& set = settings();
    int attr = kPcColour[set.colour_fg(role) & 7] + 16 * kPcColour[set.colour_bg(role) & 7];
    static constexpr int kModeBits[4] = {0x00, 0x08, 0x80, 0x88};
    attr += kModeBits[set.colour_mode(role) & 3];
    return static_cast<uint8_t>(attr);
}

void select_role(int role) {
    if (role < 0 || role > 3) return;
    ScreenState& s = screen_state();
    s.role = role;
    if (video_method()) {
        s.attr = s.role_attr[role];
        return;
    }
    const Settings& set = settings();
    static constexpr int kModeA[4] = {0, 1, 5, 1}, kModeB[4] = {0, 1, 5, 5};
    int mode = set.colour_mode(role) & 3;
    // ESC [ 0 ; a ; b ; 3 f ; 4 g ; 5 h m: every value one digit, set in place (a
    // menu selects a role for each of its entries).
    char seq[] = "\033[0;a;b;3f;4g;5hm";
    auto digit = [](int d) { return static_cast<char>('0' + d); };
    seq[4] = digit(kModeA[mode]);
    seq[6] = digit(kModeB[mode]);
    seq[9] = digit(set.colour_fg(role) & 7);
    seq[12] = digit(set.colour_bg(role) & 7);
    seq[15] = digit(set.colour_fg(kRoleBorder) & 7);
    dos_control(seq);
}

void apply_colours(bool send_mode) {
    ScreenState& s = screen_state();
    for (int r = 0; r < 4; ++r) s.role_attr[r] = role_attribute(r);
    s.attr = s.role_attr[0];
    s.blank = static_cast<uint16_t>(s.role_attr[0] << 8 | 0x20);
    if (!video_method() && send_mode) {
        char seq[16];
        std::snprintf(seq, sizeof seq, "\033[=%uh", 2u + (settings().use_color ? 1u : 0u));
        dos_control(seq);
    }
    // The border colour has nothing to paint on a terminal: its value is kept.
}

void paint_bar(int count) {
    set_attributes(std::max(count, 1), screen_state().role_attr[kRoleSelector]);
}

void paint_shadow(int count) {
    set_attributes(count, 0x00);
}

void paint_normal(int count) {
    set_attributes(count, screen_state().role_attr[kRoleNormal]);
}

void draw_box(int x1, int y1, int x2, int y2) {
    ScreenState& s = screen_state();
    s.below_box_row = s.next_message_row = y2 + 1;
    if (!video_method()) return;
    s.below_box_row += 1;
    s.next_message_row += 1;
    int len = x2 - x1 + 1;
    int left = s.centre + x1, right = s.centre + x2;
    goto_xy(left, y1);
    write_char(0xC9, kToScreen);
    for (int i = 0; i < len - 2; ++i) write_char(0xCD, kToScreen);
    write_char(0xBB, kToScreen);
    for (int y = y1 + 1; y < y2; ++y) {
        goto_xy(left, y);
        write_char(0xBA, kToScreen);
        goto_xy(right, y);
        write_char(0xBA, kToScreen);
        if (len < s.width) paint_shadow(2);
    }
    goto_xy(left, y2);
    write_char(0xC8, kToScreen);
    for (int i = 0; i < len - 2; ++i) write_char(0xCD, kToScreen);
    write_char(0xBC, kToScreen);
    if (len < s.width) paint_shadow(2);
    goto_xy(left + 2, y2 + 1);
    paint_shadow(std::min(len, s.width - 2));
}

}  // namespace tv
