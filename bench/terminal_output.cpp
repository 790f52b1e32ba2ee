// Bytes the renderer sends to the terminal: one full redraw of an 80x25 menu
// screen (box drawing and text in three attributes), one changed cell, and the
// selector bar moving to the next item; and the time each render takes.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/renderer.h"

using tv::platform::Cell;
using tv::platform::Charset;
using tv::platform::Palette;
using tv::platform::Renderer;

namespace {

constexpr int kWidth = 80, kHeight = 25;
constexpr uint8_t kNormal = 0x1F, kHighlight = 0x1E, kSelector = 0x70;
constexpr const char* kItems[] = {
    "Start Indexing",   "Select/sort/Print", "Volume listing",         "Comment editor",
    "Disk maintenance", "Configuration",     "Write database to disk", "Quit"};
// Sets the height of the box in menu(): 8 items put the bottom border on row 13, and it has to
// stay above the help line on row 24.
constexpr int kItemCount = sizeof kItems / sizeof kItems[0];

struct Screen {
    // The parentheses matter: they make 2000 cells with the value 0x1F20, attribute in the high
    // byte and a blank in the low one, where braces would make a list of two cells.
    std::vector<Cell> cells = std::vector<Cell>(kWidth * kHeight, kNormal << 8 | ' ');
    // Does no clipping: text that passes column 79 runs on into the next row, so callers keep
    // within the width. The uint8_t cast stops a negative char such as 0xC9 from spreading its
    // sign over the attribute.
    void put(int x, int y, uint8_t attribute, std::string_view text) {
        for (char c : text)
            cells[y * kWidth + x++] = static_cast<Cell>(attribute << 8 | uint8_t(c));
    }
};

Screen menu(int selected) {
    Screen s;
    const int left = 20, right = 59, top = 4, bottom = top + kItemCount + 1;
    s.put(left, top, kNormal, "\xC9" + std::string(right - left - 1, '\xCD') + "\xBB");
    for (int y = top + 1; y < bottom; ++y) {
        s.put(left, y, kNormal, "\xBA");
        s.put(right, y, kNormal, "\xBA");
    }
    s.put(left, bottom, kNormal, "\xC8" + std::string(right - left - 1, '\xCD') + "\xBC");
    for (int i = 0; i < kItemCount; ++i) {
        const int y = top + 1 + i;
        const std::string text = kItems[i];
        if (i == selected) {
            // The bar covers columns 22 to 56. Its leading blank puts the text at column 23, where
            // unselected items start too, so an item does not shift when selected. Item texts may
            // have at most 34 characters, or the padding length wraps round.
            s.put(left + 2, y, kSelector, " " + text + std::string(34 - text.size(), ' '));
        } else {
            s.put(left + 3, y, kHighlight, text.substr(0, 1));
            s.put(left + 4, y, kNormal, text.substr(1));
        }
    }
    // 34 characters and 46 blanks fill the 80 columns exactly; this is the last row, so one more
    // would run past the cells.
    s.put(0, kHeight - 1, kSelector, " F1 Help   Esc Back   Enter Select" + std::string(46, ' '));
    return s;
}

// Clears out first, so the size returned is that of this render alone.
size_t render(Renderer& r, const Screen& s, int cursor_y, std::string& out) {
    out.clear();
    r.render(s.cells.data(), kWidth, kHeight, 23, cursor_y, Palette::Colour, out);
    return out.size();
}

template <typename F>
double microseconds_per_call(F&& f) {
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) f();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / kRounds;
}

}  // namespace

int main() {
    const Screen first = menu(0), second = menu(1);
    Screen one_cell = first;
    // Row 10, column 40 is a blank to the right of an item's text, so exactly one cell differs
    // from first.
    one_cell.cells[10 * kWidth + 40] = kHighlight << 8 | 'X';
    std::string out;

    for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
        const char* name = charset == Charset::Utf8 ? "utf8" : "ascii";
        Renderer r(charset);
        std::printf("%s full_redraw_bytes %zu\n", name, render(r, first, 5, out));
        std::printf("%s one_cell_bytes %zu\n", name, render(r, one_cell, 5, out));
        // Goes back to the first menu, so that the next count holds the selector's move and not
        // the X as well.
        render(r, first, 5, out);
        std::printf("%s selector_move_bytes %zu\n", name, render(r, second, 6, out));

        const double full_us = microseconds_per_call([&] {
            // Without this the renderer would compare the screen with an identical one and have no
            // cells to send.
            r.invalidate();
            render(r, first, 5, out);
        });
        bool flip = false;
        const double diff_us = microseconds_per_call([&] {
            // The renderer last drew first, so starting with one_cell makes every call, the first
            // included, change one cell.
            flip = !flip;
            render(r, flip ? one_cell : first, 5, out);
        });
        std::printf("%s full_redraw_us %.2f\n", name, full_us);
        std::printf("%s one_cell_us %.2f\n", name, diff_us);
    }
    return 0;
}
