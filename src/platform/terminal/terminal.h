// The host terminal: what the console layer draws on and reads keys from.
// Two implementations: the real terminal (posix_terminal.h) and an in-memory one
// for tests (headless_terminal.h).  The console layer above never sees an escape
// sequence: it hands over a grid of PC text cells or a DOS console byte stream,
// and receives PC key codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace tv::platform {

// One text cell as in PC video memory: attribute * 256 + character (CP437).
using Cell = uint16_t;
// A character beside a cell that code page 437 lacks (platform/terminal/glyph.h);
// 0 where the cell's own character stands.
using Glyph = char32_t;

// How the cells' attributes are shown.
enum class Palette { Colour, Monochrome };

// What the keyboard and mouse deliver.
struct InputEvent {
    // Resize: the window changed size (window_size() tells the new one).
    enum Kind { Key, LeftButton, RightButton, WheelUp, WheelDown, Motion, Resize };
    Kind kind = Key;
    uint16_t key = 0;    // Key: the PC key code
    int dx = 0, dy = 0;  // Motion: character cells moved
};

// A terminal window's size in character cells.
struct WindowSize {
    int columns = 0, rows = 0;
};

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Video-memory methods: show width x height cells and put the cursor there.
    // Only what changed since the last call needs to reach the screen.  glyphs,
    // when not null, holds one glyph per cell.
    virtual void present(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                         Palette palette, const Glyph* glyphs = nullptr) = 0;
    // Forget what the screen shows, so that the next present() sends everything.
    virtual void invalidate() = 0;

    // "DOS" method: text bytes are CP437 characters and are shown as such, control
    // bytes included; control bytes are the program's own (escape sequences, CR,
    // LF, BS, BEL) and are obeyed.
    virtual void console_text(const char* bytes, size_t n) = 0;
    virtual void console_control(const char* bytes, size_t n) = 0;
    // "DOS" method: one character of host text that code page 437 lacks, shown in
    // its columns (a terminal that cannot show it writes '?' in each).
    virtual void console_glyph(Glyph g, int columns) {
        for (int i = 0; i < columns; ++i) console_text("?", 1);
        (void)g;
    }
    // A text written through the prompt route while video memory is in use: it is
    // already in the cells; a terminal may announce it for screen readers.
    virtual void announce(const char* /*bytes*/, size_t /*n*/) {}
    // The "DOS" stream may be held and sent in large writes; this sends what is
    // held.  A wait for a key and a frame send it first anyway.
    virtual void flush() {}

    // The bell.
    virtual void beep() = 0;

    // The next keyboard or mouse event: wait_ms < 0 waits as long as it takes,
    // 0 only looks.  Nothing within the time gives no event.
    virtual std::optional<InputEvent> read_input(int wait_ms) = 0;

    // Mouse reporting; has_mouse() is false when nothing can report one.
    virtual bool has_mouse() const = 0;
    virtual void set_mouse_reporting(bool on) = 0;

    // Output processing of the terminal ("Raw Mode screen output"): false when the
    // device's mode cannot be read or set.
    virtual bool get_raw_output(bool& raw) = 0;
    virtual bool set_raw_output(bool raw) = 0;

    // Hand the terminal back as the program found it (before a shell or on exit),
    // and take it again afterwards.
    virtual void suspend() = 0;
    virtual void resume() = 0;

    // True when standard output is a terminal that video-memory methods can draw on.
    virtual bool is_screen() const = 0;
    // True when the terminal shows colours.
    virtual bool has_colour() const = 0;

    // The window's size, when the terminal knows it.  A change of size ends a
    // wait in read_input() with a Resize event.
    virtual std::optional<WindowSize> window_size() const { return std::nullopt; }
};

// The terminal in use.  The program starts with the real one; tests install a
// headless one.
Terminal& terminal();
void set_terminal(std::unique_ptr<Terminal> t);
// Creates the real terminal (used once at start-up).
std::unique_ptr<Terminal> make_posix_terminal();

}  // namespace tv::platform
