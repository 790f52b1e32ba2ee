// A terminal in memory, for tests: it keeps the last presented cell grid, records
// the "DOS" console stream, counts beeps and serves scripted input.  A test that
// waits for a key when none is left fails with OutOfKeys instead of hanging.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tv::platform {

struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("headless terminal: the test ran out of scripted keys") {}
};

class HeadlessTerminal : public Terminal {
  public:
    // Scripted input, served first in first out.
    void push_key(uint16_t code);
    void push_keys(std::initializer_list<uint16_t> codes);
    // Each byte of the text as a key (CP437 characters, '\r' for Enter).
    void type(std::string_view text);
    void push_event(const InputEvent& e);
    size_t keys_left() const { return input_.size(); }
    void clear_input() { input_.clear(); }

    // The last presented grid.
    int width() const { return width_; }
    int height() const { return height_; }
    Cell cell(int x, int y) const;
    // The glyph beside a cell (kNoGlyph where the cell's character stands).
    Glyph glyph(int x, int y) const;
    // The characters of row y, trailing blanks removed: code page 437 bytes, with
    // the stand-ins of glyphs.
    std::string row_text(int y) const;
    // The same row as UTF-8, glyphs as their characters (glyph.h: cells_utf8).
    std::string row_utf8(int y) const;
    int cursor_x() const { return cursor_x_; }
    int cursor_y() const { return cursor_y_; }
    int presents() const { return presents_; }

    // Every byte sent through the "DOS" console stream, text and control in order.
    const std::string& stream() const { return stream_; }
    // The control bytes alone (the program's own sequences), and the texts written
    // through the prompt route while video memory is in use.
    const std::string& control() const { return control_; }
    const std::string& prompts() const { return prompts_; }
    void clear_stream() {
        stream_.clear();
        control_.clear();
        prompts_.clear();
    }
    int beeps() const { return beeps_; }

    bool raw_output() const { return raw_; }
    bool mouse_reporting() const { return mouse_on_; }
    int suspends() const { return suspends_; }
    void set_has_mouse(bool on) { has_mouse_ = on; }
    void set_fail_raw_mode(bool fail) { fail_raw_ = fail; }
    // A window of that size; a change queues a Resize event behind the input so far.
    void set_window_size(int columns, int rows);

    // Terminal
    void present(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                 Palette palette, const Glyph* glyphs = nullptr) override;
    void invalidate() override {}
    void console_text(const char* bytes, size_t n) override;
    void console_control(const char* bytes, size_t n) override;
    // Recorded in the stream as UTF-8.
    void console_glyph(Glyph g, int columns) override;
    void announce(const char* bytes, size_t n) override;
    void beep() override { ++beeps_; }
    std::optional<InputEvent> read_input(int wait_ms) override;
    bool has_mouse() const override { return has_mouse_; }
    void set_mouse_reporting(bool on) override { mouse_on_ = on; }
    bool get_raw_output(bool& raw) override;
    bool set_raw_output(bool raw) override;
    void suspend() override { ++suspends_; }
    void resume() override {}
    bool is_screen() const override { return true; }
    bool has_colour() const override { return true; }
    std::optional<WindowSize> window_size() const override { return window_; }

  private:
    std::optional<WindowSize> window_;
    std::deque<InputEvent> input_;
    std::vector<Cell> cells_;
    std::vector<Glyph> glyphs_;  // empty when the last grid had none
    int width_ = 0, height_ = 0, cursor_x_ = 0, cursor_y_ = 0, presents_ = 0;
    std::string stream_, control_, prompts_;
    int beeps_ = 0, suspends_ = 0;
    bool raw_ = false, mouse_on_ = false, has_mouse_ = true, fail_raw_ = false;
};

}  // namespace tv::platform
