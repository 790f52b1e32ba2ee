// The screen writer: the single path by which the program puts text on the
// screen, in the five writing methods ("DOS" console stream, or the cell grid of
// video memory for "MDA", "CGA", "EGA", "VGA"), and, with destination 0, into the
// current listing output.  One ScreenState for the whole run, reached through
// screen_state().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tv {

// Destinations of the write routines.
enum Dest : int { kToOutput = 0, kToScreen = 1, kToPrompt = 2 };

// Where destination 0 goes: the listing output of the output subsystem.  Until
// one is installed, standard output.
class OutputSink {
  public:
    virtual ~OutputSink() = default;
    virtual void put_char(char c) = 0;
    // A run of characters without mark-up or line ends: one call for many bytes.
    virtual void put_text(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i) put_char(text[i]);
    }
    // The wrapped-line marker (byte 1) of listing texts.
    virtual void wrapped_line() = 0;
    virtual void new_line() = 0;
    // Characters in lines, each line feed a new_line(): a whole listing entry in
    // one call.
    virtual void put_lines(const char* text, size_t n) {
        while (n > 0) {
            const void* lf = std::memchr(text, '\n', n);
            const size_t run = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : n;
            put_text(text, run);
            if (!lf) return;
            new_line();
            text += run + 1;
            n -= run + 1;
        }
    }
};
void set_output_sink(OutputSink* sink);
OutputSink& output_sink();

struct ScreenState {
    uint16_t method = 0;          // the method in force (ScreenMethod)
    uint16_t segment = 0;         // video segment: 0 for "DOS", B000h "MDA", B800h others
    int width = 80, height = 25;  // screen size in cells (at least 80 x 24)
    int centre = 40;              // width / 2
    int offset = 0;               // byte offset of the cursor cell: (row * width + col) * 2
    uint8_t attr = 0x07;          // attribute for the next characters
    uint16_t blank = 0x0720;      // normal attribute * 256 + ' '
    uint8_t role_attr[4] = {0x07, 0x0F, 0x70, 0x50};
    int role = 0;                 // the last role selected
    int scroll_top = 0;           // rows above it (a menu box) do not scroll
    bool menu_drawn = false;      // cleared whenever the whole screen is cleared or scrolled
    uint16_t startup_method = 0;  // what the display set-up found at start-up
    uint16_t startup_segment = 0;
    bool raw_saved = false;  // the terminal's output mode was saved
    bool saved_raw = false;
    int row = 0, col = 0;  // set by row_col()

    // Kept here because clearing the screen resets them: the row where the next
    // message goes, the row below the menu box, and whether an action wrote below it.
    int next_message_row = 0;
    int below_box_row = 0;
    bool action_area_written = false;

    std::vector<platform::Cell> vram;  // the video memory of the cell methods
    // The glyphs beside the cells (platform/terminal/glyph.h) for characters of
    // host text that code page 437 lacks: empty until the first such cell, then
    // one per cell of vram, until the whole screen is cleared.
    std::vector<platform::Glyph> glyphs;
    bool prompt_route = false;  // a write through the prompt route is in progress
    // The size typed in the display settings is in force (until the terminal's
    // window changes size); otherwise the screen is the window's size.
    bool size_typed = false;
};

ScreenState& screen_state();
// Back to an 80 x 25 "DOS" screen with default colours.  For tests.
void reset_screen();

// Makes a method the one in force with the given size (sizes below 80 x 24 are
// taken as 80 x 24) and sizes video memory; the screen is cleared.
void set_screen_method(uint16_t method, int width, int height);
// A new size for the screen in force, keeping what it shows at the top left
// (after the terminal's window changed size).
void resize_screen(int width, int height);
bool video_method();  // a cell method is in force

void clear_screen(bool flag = true);
void clear_to_eol(bool flag = true);
void goto_xy(int x, int y, bool flag = true);
void cursor_right(int n);
void row_col();
int cursor_row();
int cursor_col();
void write_char(int c, int dest);
void write_spaces(int count, int dest);
void write_text(const char* text, int dest);
// n characters as they are (no mark-up, no line ends taken as such).
void write_chars(const char* text, size_t n, int dest);
// The same for text made by host_text_screen (core/host_text.h): each glyph lead
// takes the next of glyphs (which moves past it) and shows it, over two columns
// when a glyph fill follows and the character is wide.  A lead without a glyph, a
// wide character without its fill and a lone fill show '?'.
void write_glyph_chars(const char* text, size_t n, std::span<const platform::Glyph>& glyphs,
                       int dest);
void write_field(int width, const char* text, int dest);
void write_field_highlighted(int width, const char* text);
void write_highlighted(const char* text);
void write_line(const char* text, int dest);
void write_at(int n, const char* text);
void write_number(int value, int width, int dest);
void write_long(long value, int width, int dest);
void newline(int dest);
void fresh_line();
void carriage_return();
void make_room(int n);
void place_cursor(bool flag = true);
void clear_lines(int first, int last);
void select_role(int role);
void apply_colours(bool send_mode);
void paint_bar(int count);
void paint_shadow(int count);
void paint_normal(int count);
void draw_box(int x1, int y1, int x2, int y2);
void write_prompt(const char* text);
void write_prompt_char(int c);
void write_strings(bool prompt_route, std::initializer_list<const char*> texts);
// Mode 0 cooked, 1 raw, 2 restore the mode found first.
void set_raw_mode(int mode);

// Sends the cell grid, or what the terminal holds of the "DOS" stream, to the
// screen now (the program does this before every key wait and, at most every few
// milliseconds, while it writes).
void flush_screen();

// The attribute byte of a colour role from the colour settings.
uint8_t role_attribute(int role);
// The characters of a screen row (video methods), trailing blanks removed.  For tests.
std::string screen_row(int y);
// The same as UTF-8, glyphs as their characters.  For tests.
std::string screen_row_utf8(int y);

}  // namespace tv
