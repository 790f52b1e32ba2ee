#include "platform/terminal/renderer.h"

#include <algorithm>

#include "platform/terminal/cp437.h"
#include "platform/terminal/glyph.h"

namespace tv::platform {
namespace {

constexpr const char* kHideCursor = "\033[?25l";
constexpr const char* kShowCursor = "\033[?25h";
constexpr const char* kResetAndClear = "\033[0m\033[2J";
// Unchanged cells between two changed ones are rewritten instead of moving the
// cursor over them when that is no longer than the move; beyond this many the
// move always wins.
constexpr int kLongestGap = 8;

std::string cursor_position(int x, int y) {
    std::string s = "\033[" + std::to_string(y + 1);
    if (x > 0) s += ';' + std::to_string(x + 1);
    return s + 'H';
}

uint8_t character_of(Cell c) {
    return static_cast<uint8_t>(c & 0xFF);
}
uint8_t attribute_of(Cell c) {
    return static_cast<uint8_t>(c >> 8);
}

}  // namespace

void Renderer::set_terminal_size(int columns, int rows) {
    if (columns == term_columns_ && rows == term_rows_) return;
    term_columns_ = columns;
    term_rows_ = rows;
    stale_ = true;
}

void Renderer::invalidate() {
    stale_ = true;
    sgr_.reset();
    pen_x_ = pen_y_ = -1;
    cursor_shown_.reset();
}

Renderer::Area Renderer::visible_area(int width, int height) const {
    if (term_columns_ <= 0 || term_rows_ <= 0) return {width, height, false};
    if (width <= term_columns_ && height <= term_rows_) return {width, height, false};
    // The bottom line of the terminal holds the notice.
    return {std::min(width, term_columns_), std::min(height, term_rows_ - 1), true};
}

void Renderer::render(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                      Palette palette, std::string& out, const Glyph* glyphs) {
    if (width <= 0 || height <= 0) return;
    const bool full = stale_ || width != width_ || height != height_ || palette != palette_;
    const Area area = visible_area(width, height);

    std::string body;
    if (full) {
        body += kResetAndClear;
        sgr_ = SgrState{};
        pen_x_ = pen_y_ = -1;
    }
    const bool had_glyphs = !frame_glyphs_.empty();
    for (int y = 0; y < area.rows; ++y) {
        const size_t at = static_cast<size_t>(y) * width;
        const Row row{cells + at, glyphs ? glyphs + at : nullptr};
        const Cell* old_row = full ? nullptr : frame_.data() + at;
        const Glyph* old_glyphs = had_glyphs && old_row ? frame_glyphs_.data() + at : nullptr;
        auto changed = [&](int x) {
            return old_row == nullptr || row.cells[x] != old_row[x] ||
                   row.glyph(x) != (old_glyphs ? old_glyphs[x] : kNoGlyph);
        };
        auto was_pair = [&](int x) { return wide_pair(old_glyphs, x, area.columns); };
        int wiped = -1;  // a cell the last draw wiped on the terminal
        for (int x = 0; x < area.columns; ++x) {
            // A wide character is drawn whole when either of its cells changed.  A
            // terminal wipes a whole wide character when either half is written
            // over: a cell that held its left half is drawn again when its right
            // neighbour is, and a right half after its left neighbour.
            const bool pair = wide_pair(row.glyphs, x, area.columns);
            if (!changed(x) && x != wiped && !((pair || was_pair(x)) && changed(x + 1))) continue;
            const int drawn = draw_cell(body, row, x, y, width, area.columns, palette);
            if (was_pair(x + drawn - 1)) wiped = x + drawn;
            x += drawn - 1;
        }
    }
    if (full && area.cut) draw_size_notice(body, width, height);

    frame_.assign(cells, cells + static_cast<size_t>(width) * height);
    if (glyphs)
        frame_glyphs_.assign(glyphs, glyphs + static_cast<size_t>(width) * height);
    else
        frame_glyphs_.clear();
    width_ = width;
    height_ = height;
    cursor_x_ = cursor_x;
    cursor_y_ = cursor_y;
    palette_ = palette;
    stale_ = false;

    if (!body.empty()) {
        if (cursor_shown_.value_or(true)) out += kHideCursor;
        cursor_shown_ = false;
        out += body;
    }
    const bool cursor_visible =
        cursor_x >= 0 && cursor_y >= 0 && cursor_x < area.columns && cursor_y < area.rows;
    if (cursor_visible) {
        move_to(out, cursor_x, cursor_y);
        if (!cursor_shown_.value_or(false)) out += kShowCursor;
        cursor_shown_ = true;
    } else if (cursor_shown_.value_or(true)) {
        out += kHideCursor;
        cursor_shown_ = false;
    }
}

void Renderer::redraw(std::string& out) {
    if (!has_frame()) return;
    const std::vector<Cell> frame = frame_;
    const std::vector<Glyph> glyphs = frame_glyphs_;
    stale_ = true;
    render(frame.data(), width_, height_, cursor_x_, cursor_y_, palette_, out,
           glyphs.empty() ? nullptr : glyphs.data());
}

int Renderer::draw_cell(std::string& out, const Row& row, int x, int y, int width, int columns,
                        Palette palette) {
    if (!fill_gap(out, row, x, y, palette)) move_to(out, x, y);
    const uint8_t attribute = attribute_of(row.cells[x]);
    set_sgr(out, sgr_for_attribute(attribute, palette));
    const Glyph g = row.glyph(x);
    const bool pair = wide_pair(row.glyphs, x, columns);
    int drawn = 1;
    if (g != kNoGlyph && (pair || glyph_columns(g) == 1)) {
        // A glyph of host text; a wide one that lost its right half shows its
        // cell's stand-in instead, as does the half left of one.
        drawn = pair ? 2 : 1;
        if (shows_character(attribute, palette))
            append_glyph_text(out, g, charset_);
        else
            out.append(static_cast<size_t>(drawn), ' ');
    } else {
        write_glyph(out, row.cells[x], palette);
    }
    pen_x_ = x + drawn;
    pen_y_ = y;
    // After the last column the terminal waits to wrap; where it stands is unsure.
    if (pen_x_ >= width || (term_columns_ > 0 && pen_x_ >= term_columns_)) pen_x_ = -1;
    return drawn;
}

// Rewrites the unchanged cells between the pen and x when they all look as the
// terminal is set now, hold no glyph and that is no longer than moving the cursor.
bool Renderer::fill_gap(std::string& out, const Row& row, int x, int y, Palette palette) {
    if (pen_y_ != y || pen_x_ < 0 || pen_x_ >= x || x - pen_x_ > kLongestGap || !sgr_) {
        return false;
    }
    std::string gap;
    for (int gx = pen_x_; gx < x; ++gx) {
        if (row.glyph(gx) != kNoGlyph) return false;
        if (!(sgr_for_attribute(attribute_of(row.cells[gx]), palette) == *sgr_)) return false;
        write_glyph(gap, row.cells[gx], palette);
    }
    if (gap.size() > cursor_position(x, y).size()) return false;
    out += gap;
    pen_x_ = x;
    return true;
}

void Renderer::write_glyph(std::string& out, Cell cell, Palette palette) {
    const uint8_t ch = shows_character(attribute_of(cell), palette) ? character_of(cell) : ' ';
    append_glyph(out, ch, charset_);
}

void Renderer::move_to(std::string& out, int x, int y) {
    if (pen_y_ == y && pen_x_ == x) return;
    if (x == 0 && pen_y_ >= 0 && y == pen_y_ + 1) {
        out += "\r\n";  // the next row: two bytes instead of a cursor position
    } else {
        out += cursor_position(x, y);
    }
    pen_x_ = x;
    pen_y_ = y;
}

void Renderer::set_sgr(std::string& out, const SgrState& s) {
    append_sgr_change(out, sgr_ ? &*sgr_ : nullptr, s);
    sgr_ = s;
}

void Renderer::draw_size_notice(std::string& out, int width, int height) {
    std::string text = "Terminal is " + std::to_string(term_columns_) + "x" +
                       std::to_string(term_rows_) + "; TALLYVOL needs " + std::to_string(width) +
                       "x" + std::to_string(height);
    if (static_cast<int>(text.size()) > term_columns_) text.resize(term_columns_);
    move_to(out, 0, term_rows_ - 1);
    SgrState notice;
    notice.reverse = true;
    set_sgr(out, notice);
    out += text;
    pen_x_ = static_cast<int>(text.size()) < term_columns_ ? static_cast<int>(text.size()) : -1;
}

}  // namespace tv::platform
