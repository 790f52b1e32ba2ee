// A small model of an xterm-style screen for the output tests: it interprets what
// the renderer and the "DOS" stream send (UTF-8 text, CUP, SGR, ED, CR, LF, cursor
// visibility, with xterm's deferred wrap at the right margin) and records anything
// else as a fault, a control byte that reached the terminal raw included.  Wide
// characters take two cells, as on xterm: writing over either half wipes the
// whole character; a combining mark joins the cell before it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/glyph.h"
#include "platform/terminal/sgr.h"

namespace tv::platform::test {

// The defaulted comparison covers look, mark and right_half as well as ch, so cells showing the
// same letter in different colours are unequal.
struct ScreenCell {
    char32_t ch = U' ';
    SgrState look;
    char32_t mark = 0;        // a combining mark above ch
    bool right_half = false;  // the right cell of the wide character to its left
    bool operator==(const ScreenCell&) const = default;
};

// Bytes go from feed to step, which sends characters to put and sequences through escape to csi
// and sgr. Faults do not stop the reading: they pile up as text, so a test can feed everything and
// then compare faults() with an empty string.
class AnsiScreen {
  public:
    AnsiScreen(int columns, int rows)
        : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * rows) {}

    void feed(std::string_view bytes) {
        // step returns the index of the next unread byte, which is past i on every path, so the
        // loop ends. No partial input is kept between calls: a character or sequence split over
        // two feeds is a fault.
        for (size_t i = 0; i < bytes.size();) i = step(bytes, i);
    }

    const ScreenCell& at(int x, int y) const {
        return cells_[static_cast<size_t>(y) * columns_ + x];
    }
    std::u32string row_text(int y) const {
        std::u32string s;
        for (int x = 0; x < columns_; ++x) s += at(x, y).ch;
        return s;
    }
    int cursor_x() const { return x_; }
    int cursor_y() const { return y_; }
    bool cursor_visible() const { return cursor_visible_; }
    // What went wrong, one line each; empty when all was understood.
    const std::string& faults() const { return faults_; }

  private:
    size_t step(std::string_view b, size_t i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == 0x1B) return escape(b, i);
        if (c == '\r') {
            x_ = 0;
            pending_wrap_ = false;
            return i + 1;
        }
        // A line feed moves down and keeps the column, as on a terminal that adds no return, so
        // output lacking its CR shows up as text starting too far right.
        if (c == '\n') {
            line_feed();
            return i + 1;
        }
        if (c < 0x20 || c == 0x7F) {
            fault("raw control byte " + std::to_string(c));
            return i + 1;
        }
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + length > b.size()) {
            fault("cut UTF-8");
            return b.size();
        }
        // The mask keeps the payload bits of the lead byte, and each following byte adds six more.
        // For E2 95 94 the length is 3 and the mask 0x0F: 2, then 0x95, then 0x2554, which is ╔.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char cc = static_cast<unsigned char>(b[i + k]);
            if ((cc & 0xC0) != 0x80) fault("bad UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        put(cp);
        return i + length;
    }

    void put(char32_t cp) {
        const int width = char_columns(cp);
        // A mark takes no column. The last written cell is normally left of the cursor, but with a
        // wrap pending the cursor still stands on it. After a wide character that cell is the
        // right half, so the mark goes to the left half, which holds ch.
        if (width == 0) {
            // Joins the cell last written.
            const int x = pending_wrap_ ? x_ : x_ - 1;
            if (x < 0) return fault("mark without a character");
            ScreenCell& c = cells_[static_cast<size_t>(y_) * columns_ + x];
            if (c.right_half && x > 0)
                cells_[static_cast<size_t>(y_) * columns_ + x - 1].mark = cp;
            else
                c.mark = cp;
            return;
        }
        // A wide character is never split over two lines: with only the last column left it moves
        // whole to the next line, and that column keeps what it had.
        if (pending_wrap_ || (width == 2 && x_ == columns_ - 1)) {
            x_ = 0;
            line_feed();
        }
        // Old halves must go before the new cells are stored, else half of an overwritten wide
        // character would stay behind.
        wipe(x_);
        if (width == 2) {
            wipe(x_ + 1);
            cells_[static_cast<size_t>(y_) * columns_ + x_] = {cp, look_};
            cells_[static_cast<size_t>(y_) * columns_ + x_ + 1] = {U' ', look_, 0, true};
            // Stepping onto the right half lets the code below treat both widths alike. On 80
            // columns, a wide character at column 78 leaves x_ at 79 with a wrap pending.
            ++x_;
        } else {
            cells_[static_cast<size_t>(y_) * columns_ + x_] = {cp, look_};
        }
        // The cursor waits in the last column and only the next character wraps. This lets the
        // bottom right cell be written without scrolling the screen.
        if (x_ == columns_ - 1) {
            pending_wrap_ = true;
        } else {
            ++x_;
        }
    }

    // Before a cell is written: the wide character it is half of goes.
    void wipe(int x) {
        // Blanked cells keep their look and lose only the character. The neighbours are tested
        // first, because row[x] loses its right_half flag in the last step.
        ScreenCell* row = &cells_[static_cast<size_t>(y_) * columns_];
        if (row[x].right_half && x > 0) row[x - 1] = {U' ', row[x - 1].look};
        if (x + 1 < columns_ && row[x + 1].right_half) row[x + 1] = {U' ', row[x + 1].look};
        row[x] = {U' ', row[x].look};
    }

    void line_feed() {
        pending_wrap_ = false;
        if (y_ < rows_ - 1) {
            ++y_;
            return;
        }
        // Scrolling is carried out but also recorded, as output meant for a fixed screen should
        // not cause it. The top row goes, resize adds a default row at the bottom, and y_ stays on
        // the last row.
        fault("scrolled");
        cells_.erase(cells_.begin(), cells_.begin() + columns_);
        cells_.resize(static_cast<size_t>(columns_) * rows_);
    }

    size_t escape(std::string_view b, size_t i) {
        // Only the ESC itself is skipped here; the bytes after it are then read as ordinary text.
        if (i + 1 >= b.size() || b[i + 1] != '[') {
            fault("escape without CSI");
            return i + 1;
        }
        // Bytes 0x30 to 0x3F (digits, ';', '?', '=' and the like) are parameters, and the first
        // byte outside that range is taken as the final one.
        size_t j = i + 2;
        while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x30 &&
               static_cast<unsigned char>(b[j]) <= 0x3F) {
            ++j;
        }
        if (j >= b.size()) {
            fault("cut CSI");
            return b.size();
        }
        csi(b.substr(i + 2, j - i - 2), b[j]);
        return j + 1;
    }

    // A missing number reads as 0 and the result always has at least one element, so callers may
    // use n[0] unchecked: "5;10" gives {5, 10}, and empty text gives {0}.
    static std::vector<int> numbers(std::string_view p) {
        std::vector<int> n{0};
        for (char c : p) {
            if (c == ';') {
                n.push_back(0);
            } else {
                n.back() = n.back() * 10 + (c - '0');
            }
        }
        return n;
    }

    void csi(std::string_view params, char final_byte) {
        if (params == "?25" && (final_byte == 'h' || final_byte == 'l')) {
            cursor_visible_ = final_byte == 'h';
            return;
        }
        if (!params.empty() && params[0] == '?') {
            modes_ += std::string(params) + final_byte;
            return;
        }
        const std::vector<int> n = numbers(params);
        switch (final_byte) {
            case 'H':
                // Positions count from 1, and 0 or nothing means 1: "5;10" sets y_ to 4 and x_ to
                // 9, and a bare H goes to the top left. Positions off the screen are clamped after
                // the fault, so later writes stay inside cells_.
                y_ = std::max(1, n[0]) - 1;
                x_ = (n.size() > 1 ? std::max(1, n[1]) : 1) - 1;
                if (x_ >= columns_ || y_ >= rows_) fault("cursor off the screen");
                x_ = std::min(x_, columns_ - 1);
                y_ = std::min(y_, rows_ - 1);
                pending_wrap_ = false;
                return;
            case 'J':
                if (n[0] != 2) fault("ED other than 2");
                // Erasing resets every cell to the default look, whatever look_ is, and does not
                // move the cursor.
                for (ScreenCell& c : cells_) c = ScreenCell{};
                return;
            case 'm':
                sgr(n);
                return;
            default:
                fault(std::string("unknown CSI final ") + final_byte);
        }
    }

    // Parameters apply from left to right onto the current look, so a 0 clears only what came
    // before it: "0;1;37" ends bold with foreground 37. An empty list arrives as {0} and resets.
    // Colours are stored as their SGR numbers, with 0 for the terminal's default.
    void sgr(const std::vector<int>& n) {
        for (int p : n) {
            if (p == 0)
                look_ = SgrState{};
            else if (p == 1)
                look_.bold = true;
            else if (p == 22)
                look_.bold = false;
            else if (p == 4)
                look_.underline = true;
            else if (p == 24)
                look_.underline = false;
            else if (p == 5)
                look_.blink = true;
            else if (p == 25)
                look_.blink = false;
            else if (p == 7)
                look_.reverse = true;
            else if (p == 27)
                look_.reverse = false;
            else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97))
                look_.foreground = p;
            else if (p == 39)
                look_.foreground = 0;
            else if (p >= 40 && p <= 47)
                look_.background = p;
            else if (p == 49)
                look_.background = 0;
            else
                fault("unknown SGR " + std::to_string(p));
        }
    }

    void fault(const std::string& what) { faults_ += what + "\n"; }

    int columns_, rows_;
    std::vector<ScreenCell> cells_;
    int x_ = 0, y_ = 0;
    // True only while x_ is the last column and that cell has just been filled; CR, LF and cursor
    // positioning clear it.
    bool pending_wrap_ = false;
    bool cursor_visible_ = true;
    SgrState look_;
    std::string modes_;
    std::string faults_;
};

}  // namespace tv::platform::test
