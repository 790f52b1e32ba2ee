// Video memory and the cursor: the cell grid of the video methods (or the console
// stream's cursor controls for "DOS"), scrolling below a menu, and handing the grid
// to the terminal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "console/screen_cells.h"
#include "core/host_text.h"
#include "core/settings.h"
#include "platform/terminal/glyph.h"

namespace tv {
namespace {

// Bounds for every size set here: a request for 60 x 300 becomes 80 x 250.
constexpr int kMinWidth = 80, kMinHeight = 24, kMaxSide = 250;

// Set by flush_screen and read by place_cursor, so an explicit flush also puts off the next timed
// one.
std::chrono::steady_clock::time_point last_flush;

}  // namespace

namespace screen_cells {

// Worked out from the size fields, not from vram. Code that checks against it relies on
// set_screen_method and resize_screen keeping vram at width * height cells.
int cells() {
    return screen_state().width * screen_state().height;
}

int cell_index() {
    return screen_state().offset / 2;
}

void dos_control(const char* seq) {
    platform::terminal().console_control(seq, std::strlen(seq));
}

void dos_text(char c) {
    platform::terminal().console_text(&c, 1);
}

// Stores a character cell at the cursor (video methods); the caller moves on.
void store_cell(uint8_t c, uint8_t attr) {
    ScreenState& s = screen_state();
    int i = cell_index();
    // The offset can stand one past the last cell after a full write, or go negative through
    // scroll_up; such a write is dropped.
    if (i >= 0 && i < cells()) {
        s.vram[i] = static_cast<platform::Cell>(attr << 8 | c);
        // A glyph left from earlier text would otherwise stay paired with the new character.
        if (!s.glyphs.empty()) s.glyphs[i] = platform::kNoGlyph;
    }
}

void store_glyph(platform::Glyph g, int columns, uint8_t attr) {
    ScreenState& s = screen_state();
    const int i = cell_index();
    // A wide glyph is refused whole when its second cell falls off the screen. Only the end of the
    // screen is tested, not the end of the row.
    if (i < 0 || i + columns > cells()) return;
    if (s.glyphs.empty()) s.glyphs.assign(s.vram.size(), platform::kNoGlyph);
    // The cells keep stand-ins for whatever reads the characters alone.
    s.vram[i] = static_cast<platform::Cell>(attr << 8 | kReplacementMark);
    s.glyphs[i] = g;
    if (columns == 2) {
        s.vram[i + 1] = static_cast<platform::Cell>(attr << 8 | ' ');
        s.glyphs[i + 1] = platform::kWideRight;
    }
}

void fill_cells(int from, int count, platform::Cell value) {
    ScreenState& s = screen_state();
    // Both ends are clamped: on 80 x 25, from 1990 with count 20 fills cells 1990 to 1999.
    from = std::clamp(from, 0, cells());
    int to = std::clamp(from + count, 0, cells());
    std::fill(s.vram.begin() + from, s.vram.begin() + to, value);
    if (!s.glyphs.empty())
        std::fill(s.glyphs.begin() + from, s.glyphs.begin() + to, platform::kNoGlyph);
}

// Replaces the high byte and keeps the character: 0x0741 with attribute 0x70 becomes 0x7041. The
// run goes on into the next row if count passes the row end.
void set_attributes(int count, uint8_t attr) {
    if (!video_method()) return;
    ScreenState& s = screen_state();
    int from = cell_index();
    int to = std::min(from + count, cells());
    for (int i = std::max(from, 0); i < to; ++i)
        s.vram[i] = static_cast<platform::Cell>(attr << 8 | (s.vram[i] & 0xFF));
}

// Moves the rows from the scroll top row + 1 to the last up by one row.
void scroll_up() {
    // For "DOS" only the tracked positions change; nothing is sent to the console.
    ScreenState& s = screen_state();
    const int top = std::min(s.scroll_top, s.height - 1);
    // The next message row names a row of text: it moves up with it (the console
    // of the "DOS" method scrolls the whole screen).
    if (s.next_message_row > (video_method() ? top : 0)) --s.next_message_row;
    if (video_method()) {
        // With top 3 on 80 x 25, rows 4 to 24 move to 3 to 23 and row 24 is blanked, so the old
        // row 3 is lost. Copying forwards is right for this overlap because the target lies before
        // the source.
        auto first = s.vram.begin() + static_cast<long>(top) * s.width;
        std::copy(first + s.width, s.vram.end(), first);
        std::fill(s.vram.end() - s.width, s.vram.end(), s.blank);
        if (!s.glyphs.empty()) {
            auto g = s.glyphs.begin() + static_cast<long>(top) * s.width;
            std::copy(g + s.width, s.glyphs.end(), g);
            std::fill(s.glyphs.end() - s.width, s.glyphs.end(), platform::kNoGlyph);
        }
    } else {
        s.menu_drawn = false;
    }
    // The cursor follows its text up one row and keeps its column. There is no lower limit here;
    // make_room checks the cursor row before each call.
    s.offset -= s.width * 2;
    if (s.scroll_top == 0) s.menu_drawn = false;
}

}  // namespace screen_cells

using namespace screen_cells;

ScreenState& screen_state() {
    static ScreenState s;
    return s;
}

void reset_screen() {
    // This comes first because set_screen_method fills vram with the current blank. It also
    // forgets the saved terminal mode and the start-up method.
    screen_state() = ScreenState{};
    set_screen_method(0, kMinWidth, kMinHeight);
}

bool video_method() {
    return screen_state().method != 0;
}

void set_screen_method(uint16_t method, int width, int height) {
    ScreenState& s = screen_state();
    // Methods above 4 fall back to 0, the "DOS" stream.
    s.method = method > 4 ? 0 : method;
    s.segment = s.method == 0 ? 0 : s.method == 1 ? 0xB000 : 0xB800;
    s.width = std::clamp(width, kMinWidth, kMaxSide);
    s.height = std::clamp(height, kMinHeight, kMaxSide);
    s.centre = s.width / 2;
    // Uses the blank in force, so new colours must be set before the call. The scroll top, menu
    // flag and message rows are left alone; clear_screen resets those.
    s.vram.assign(static_cast<size_t>(s.width) * s.height, s.blank);
    s.glyphs = {};
    s.offset = 0;
    platform::terminal().invalidate();
}

void resize_screen(int width, int height) {
    ScreenState& s = screen_state();
    width = std::clamp(width, kMinWidth, kMaxSide);
    height = std::clamp(height, kMinHeight, kMaxSide);
    if (width == s.width && height == s.height) return;
    // Row and column must be taken with the old width, before the fields change. Cell 250 at width
    // 100 is row 2, column 50; at width 80 that becomes cell 210, offset 420.
    const int cursor = s.offset / 2;
    const int row = std::min(cursor / s.width, height - 1),
              col = std::min(cursor % s.width, width - 1);
    if (!s.vram.empty()) {
        std::vector<platform::Cell> cells(static_cast<size_t>(width) * height, s.blank);
        for (int y = 0; y < std::min(height, s.height); ++y)
            std::copy_n(s.vram.begin() + static_cast<ptrdiff_t>(y) * s.width,
                        std::min(width, s.width),
                        cells.begin() + static_cast<ptrdiff_t>(y) * width);
        s.vram = std::move(cells);
    }
    if (!s.glyphs.empty()) {
        std::vector<platform::Glyph> glyphs(static_cast<size_t>(width) * height,
                                            platform::kNoGlyph);
        for (int y = 0; y < std::min(height, s.height); ++y)
            std::copy_n(s.glyphs.begin() + static_cast<ptrdiff_t>(y) * s.width,
                        std::min(width, s.width),
                        glyphs.begin() + static_cast<ptrdiff_t>(y) * width);
        s.glyphs = std::move(glyphs);
    }
    s.width = width;
    s.height = height;
    s.centre = width / 2;
    s.offset = (row * width + col) * 2;
    // Remembered rows may lie below a screen that has shrunk, so they are pulled up to its last
    // row.
    s.scroll_top = std::min(s.scroll_top, height - 1);
    s.next_message_row = std::min(s.next_message_row, height - 1);
    s.below_box_row = std::min(s.below_box_row, height - 1);
    platform::terminal().invalidate();
}

void clear_screen(bool flag) {
    if (!flag) return;
    ScreenState& s = screen_state();
    // The console sequence homes the cursor as well as erasing, which matches the offset of 0 set
    // below.
    if (video_method()) {
        std::fill(s.vram.begin(), s.vram.end(), s.blank);
        s.glyphs = {};
    } else
        dos_control("\033[H\033[2J");
    s.offset = 0;
    s.scroll_top = 0;
    s.menu_drawn = false;
    s.next_message_row = 0;
    s.below_box_row = 0;
    s.action_area_written = false;
}

void clear_to_eol(bool flag) {
    if (!flag) return;
    ScreenState& s = screen_state();
    if (video_method()) {
        int i = cell_index();
        // At cell 165 and width 80 the column is 5, so 75 cells are cleared, up to 239. The cursor
        // stays.
        fill_cells(i, s.width - i % s.width, s.blank);
    } else {
        dos_control("\033[K");
    }
}

void goto_xy(int x, int y, bool flag) {
    if (!flag) return;
    ScreenState& s = screen_state();
    // Clamping comes before the offset and the sequence are made, so both name the same cell.
    x = std::clamp(x, 0, s.width - 1);
    y = std::clamp(y, 0, s.height - 1);
    s.offset = (y * s.width + x) * 2;
    if (!video_method()) {
        char seq[32];
        // Console positions count from 1: x 9, y 4 sends row 5, column 10.
        std::snprintf(seq, sizeof seq, "\033[%d;%dH", y + 1, x + 1);
        dos_control(seq);
    }
}

void cursor_right(int n) {
    if (n <= 0) return;
    ScreenState& s = screen_state();
    // Stops at the last cell: on 80 x 25, offset 3990 plus 10 columns gives 3998, not 4010.
    s.offset = std::min(s.offset + n * 2, (cells() - 1) * 2);
    if (!video_method()) {
        char seq[32];
        std::snprintf(seq, sizeof seq, "\033[%dC", n);
        dos_control(seq);
    }
}

void row_col() {
    ScreenState& s = screen_state();
    s.row = cursor_row();
    s.col = cursor_col();
}

int cursor_row() {
    return screen_state().offset / (2 * screen_state().width);
}

// Offset 330 at width 80 is row 330 / 160 = 2 and column (330 % 160) / 2 = 5.
int cursor_col() {
    return (screen_state().offset % (2 * screen_state().width)) / 2;
}

// Call before writing n cells. An exact fit scrolls too, so the cursor is still on the screen
// after the write: cell 1990 of 2000 with n 10 moves to 1910.
void make_room(int n) {
    ScreenState& s = screen_state();
    // A write longer than the screen below the scroll top row cannot fit however far
    // the rows move; stop once the cursor has reached that row.
    while (cell_index() + n >= cells() && cursor_row() > std::min(s.scroll_top, s.height - 1))
        scroll_up();
    place_cursor();
}

// Moves nothing; it flushes if over 40 ms have passed since the last flush. No timer runs, so the
// last characters of a burst wait for a later call or an explicit flush_screen.
void place_cursor(bool flag) {
    if (!flag) return;
    // The "DOS" method comes here for every character: the clock is read for one
    // in 64 of them only.
    static unsigned calls = 0;
    if (!video_method() && ++calls % 64 != 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_flush > std::chrono::milliseconds(40)) flush_screen();
}

void clear_lines(int first, int last) {
    ScreenState& s = screen_state();
    last = std::min(last, s.height - 1);
    first = std::clamp(first, 0, s.height - 1);
    if (video_method()) {
        // When last is above first nothing is cleared, though the cursor still goes to first. The
        // test keeps a negative count out of fill_cells.
        if (last >= first) fill_cells(first * s.width, (last - first + 1) * s.width, s.blank);
        s.offset = first * s.width * 2;
    } else {
        for (int y = first; y <= last; ++y) {
            goto_xy(0, y);
            dos_control("\033[K");
        }
        goto_xy(0, first);
    }
}

void set_raw_mode(int mode) {
    ScreenState& s = screen_state();
    // Modes 0 and 1 act only with the raw_mode setting on. Restoring depends only on a saved mode,
    // so it works even if the setting was turned off since.
    if (mode == 2 ? !s.raw_saved : !settings().raw_mode) return;
    bool raw = false;
    if (!platform::terminal().get_raw_output(raw)) {
        show_message("Error getting raw/cooked mode", 0);
        return;
    }
    // Only the first mode found is kept; a later call would otherwise save the program's own mode
    // as the one to restore.
    if (!s.raw_saved) {
        s.raw_saved = true;
        s.saved_raw = raw;
    }
    bool want = mode == 2 ? s.saved_raw : mode == 1;
    if (!platform::terminal().set_raw_output(want))
        show_message("Error setting raw/cooked mode", 0);
    place_cursor();
}

void flush_screen() {
    last_flush = std::chrono::steady_clock::now();
    if (!video_method()) {
        platform::terminal().flush();  // the "DOS" stream is held like the cells
        return;
    }
    ScreenState& s = screen_state();
    // Method 1 is monochrome whatever the colour setting says.
    platform::Palette palette = (s.method == 1 || !settings().use_color)
                                    ? platform::Palette::Monochrome
                                    : platform::Palette::Colour;
    platform::terminal().present(s.vram.data(), s.width, s.height, cursor_col(), cursor_row(),
                                 palette, s.glyphs.empty() ? nullptr : s.glyphs.data());
}

std::string screen_row(int y) {
    ScreenState& s = screen_state();
    std::string text;
    if (y < 0 || y >= s.height) return text;
    for (int x = 0; x < s.width; ++x) {
        char c = static_cast<char>(s.vram[static_cast<size_t>(y) * s.width + x] & 0xFF);
        text += c == '\0' ? ' ' : c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screen_row_utf8(int y) {
    ScreenState& s = screen_state();
    if (y < 0 || y >= s.height) return "";
    const size_t at = static_cast<size_t>(y) * s.width;
    return platform::cells_utf8(s.vram.data() + at,
                                s.glyphs.empty() ? nullptr : s.glyphs.data() + at, s.width);
}

}  // namespace tv
