/*
 * Stands in for a real terminal by storing output and replaying input. The push methods, type()
 * and set_window_size() fill one queue that read_input empties from the front, so a resize arrives
 * in its place among the keys. present() replaces the stored grid, and cell(), glyph() and the row
 * methods read that copy.
 */
#include "platform/terminal/headless_terminal.h"

#include "platform/terminal/glyph.h"

namespace tv::platform {

void HeadlessTerminal::push_key(uint16_t code) {
    InputEvent e;
    e.key = code;
    input_.push_back(e);
}

void HeadlessTerminal::push_keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) push_key(c);
}

void HeadlessTerminal::type(std::string_view text) {
    // The cast stops sign extension: where char is signed, byte 0x82 would otherwise become key
    // 0xFF82.
    for (char c : text) push_key(static_cast<uint8_t>(c));
}

void HeadlessTerminal::set_window_size(int columns, int rows) {
    // The first call counts as a change because window_ starts empty; repeating the same size
    // queues nothing.
    const bool changed = !window_ || window_->columns != columns || window_->rows != rows;
    window_ = WindowSize{columns, rows};
    if (changed) {
        InputEvent e;
        e.kind = InputEvent::Resize;
        input_.push_back(e);
    }
}

void HeadlessTerminal::push_event(const InputEvent& e) {
    input_.push_back(e);
}

Cell HeadlessTerminal::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return cells_[static_cast<size_t>(y) * width_ + x];
}

Glyph HeadlessTerminal::glyph(int x, int y) const {
    if (glyphs_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return kNoGlyph;
    return glyphs_[static_cast<size_t>(y) * width_ + x];
}

std::string HeadlessTerminal::row_utf8(int y) const {
    if (y < 0 || y >= height_) return "";
    const size_t at = static_cast<size_t>(y) * width_;
    return cells_utf8(cells_.data() + at, glyphs_.empty() ? nullptr : glyphs_.data() + at, width_);
}

std::string HeadlessTerminal::row_text(int y) const {
    std::string s;
    // A row outside the grid needs no check here: cell() gives 0 for it, which reads as blanks and
    // is trimmed to an empty string.
    for (int x = 0; x < width_; ++x) {
        char c = static_cast<char>(cell(x, y) & 0xFF);
        s += c == '\0' ? ' ' : c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void HeadlessTerminal::present(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                               Palette, const Glyph* glyphs) {
    width_ = width;
    height_ = height;
    cells_.assign(cells, cells + static_cast<size_t>(width) * height);
    // The old glyphs must go when the new grid has none, or they would appear beside the new
    // cells.
    if (glyphs)
        glyphs_.assign(glyphs, glyphs + static_cast<size_t>(width) * height);
    else
        glyphs_.clear();
    cursor_x_ = cursor_x;
    cursor_y_ = cursor_y;
    ++presents_;
}

void HeadlessTerminal::console_text(const char* bytes, size_t n) {
    stream_.append(bytes, n);
}

void HeadlessTerminal::console_control(const char* bytes, size_t n) {
    stream_.append(bytes, n);
    control_.append(bytes, n);
}

void HeadlessTerminal::console_glyph(Glyph g, int) {
    append_glyph_text(stream_, g, Charset::Utf8);
}

void HeadlessTerminal::announce(const char* bytes, size_t n) {
    prompts_.append(bytes, n);
}

std::optional<InputEvent> HeadlessTerminal::read_input(int wait_ms) {
    if (input_.empty()) {
        // A negative wait means waiting without limit, which could not end here. Other waits
        // return at once, without sleeping.
        if (wait_ms < 0) throw OutOfKeys();
        return std::nullopt;
    }
    InputEvent e = input_.front();
    input_.pop_front();
    return e;
}

bool HeadlessTerminal::get_raw_output(bool& raw) {
    // On failure raw is left as the caller set it.
    if (fail_raw_) return false;
    raw = raw_;
    return true;
}

bool HeadlessTerminal::set_raw_output(bool raw) {
    if (fail_raw_) return false;
    raw_ = raw;
    return true;
}

}  // namespace tv::platform
