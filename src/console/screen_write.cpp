// The write operations: characters, texts with their mark-up (form feed
// highlights, tab restores, byte 1 and vertical tab for wrapped and fresh lines),
// fields and numbers, to the screen, the prompt route or destination 0.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/screen_cells.h"
#include "core/host_text.h"
#include "core/settings.h"
#include "platform/terminal/glyph.h"

namespace tv {
namespace {

using namespace screen_cells;

// Destination 0 while no output is open: the console stream, as DOS's standard
// output was.
class ConsoleSink : public OutputSink {
  public:
    void put_char(char c) override { platform::terminal().console_text(&c, 1); }
    void put_text(const char* text, size_t n) override {
        platform::terminal().console_text(text, n);
    }
    // Gives byte 1 the same effect on the console stream as write_text gives it on the screen: a
    // line end, then wrap_indent blanks.
    void wrapped_line() override {
        new_line();
        for (int i = 0; i < settings().wrap_indent; ++i) put_char(' ');
    }
    void new_line() override { platform::terminal().console_control("\n", 1); }
};

// Borrowed, not owned: the caller keeps the sink alive until another is set. Null selects the
// console sink.
OutputSink* current_sink = nullptr;

void put_screen_char(uint8_t c) {
    // Room is asked for before the store, since the cell written is the one the offset points at
    // afterwards.
    make_room(1);
    ScreenState& s = screen_state();
    if (video_method())
        store_cell(c, s.attr);
    else
        dos_text(static_cast<char>(c));
    // The offset counts two bytes per cell, character and attribute. It advances in the DOS method
    // too, because newline() and carriage_return() work out rows from it.
    s.offset += 2;
}

// A glyph of host text over its columns, which must fit the cursor's row.
void put_screen_glyph(platform::Glyph g, int columns) {
    // Room for all the columns is asked for in one call, so a wide glyph is not treated as two
    // separate characters.
    make_room(columns);
    ScreenState& s = screen_state();
    if (video_method())
        store_glyph(g, columns, s.attr);
    else
        platform::terminal().console_glyph(g, columns);
    s.offset += 2 * columns;
}

// Writes one character of a text to a destination, mark-up excluded.
void put_char(uint8_t c, int dest) {
    // Only kToOutput leaves the screen here. Any other destination, kToPrompt included, is drawn
    // at the cursor without being announced.
    if (dest == kToOutput) {
        output_sink().put_char(static_cast<char>(c));
        return;
    }
    put_screen_char(c);
}

// Texts through the prompt route also go to the terminal's announcer: the
// characters only, without the highlight mark-up.
void announce(const char* text) {
    std::string plain;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\f' || c == '\t') continue;
        // Both marks become a plain line end for the announcer. A vertical tab does so even where
        // the screen, already at column 0, starts no new line.
        if (c == 1 || c == '\v') c = '\n';
        plain += static_cast<char>(c);
    }
    platform::terminal().announce(plain.data(), plain.size());
}

// A number right-aligned in width cells (left-aligned for a negative width).
std::string format_number(long value, int width) {
    std::string digits = std::to_string(value);
    // The width is capped at 70 cells, but digits are never cut: 42 in width 5 gets three blanks
    // before it, in width -5 three after it, and 1234 in width 3 stays "1234".
    size_t cells = static_cast<size_t>(std::min(std::abs(width), 70));
    if (digits.size() >= cells) return digits;
    std::string pad(cells - digits.size(), ' ');
    return width >= 0 ? pad + digits : digits + pad;
}

}  // namespace

void set_output_sink(OutputSink* sink) {
    current_sink = sink;
}

OutputSink& output_sink() {
    static ConsoleSink console_sink;
    return current_sink ? *current_sink : console_sink;
}

void write_char(int c, int dest) {
    if (dest == kToPrompt) {
        write_prompt_char(c);
        return;
    }
    put_char(static_cast<uint8_t>(c), dest);
}

void write_spaces(int count, int dest) {
    if (dest == kToOutput) {
        static const char kBlanks[] = "                                ";
        constexpr int kRun = sizeof kBlanks - 1;
        // Sends the blanks in runs of at most kRun characters; a count of zero or less sends
        // nothing.
        for (; count > 0; count -= kRun)
            output_sink().put_text(kBlanks, static_cast<size_t>(std::min(count, kRun)));
        return;
    }
    ScreenState& s = screen_state();
    // A negative count moves the cursor back without erasing, and no further than the first cell:
    // -5 at cell 3 moves back 3. The DOS method sends one backspace for each cell moved.
    if (count < 0) {
        int n = std::min(-count, cell_index());
        s.offset -= n * 2;
        if (!video_method())
            for (int i = 0; i < n; ++i) dos_control("\b");
        return;
    }
    make_room(count);
    if (video_method()) {
        // The fill uses s.blank, which apply_colours builds from role 0, so these spaces ignore
        // the attribute selected at the moment. The offset stops at the end of the cells.
        fill_cells(cell_index(), count, s.blank);
        s.offset = std::min(s.offset + count * 2, cells() * 2);
    } else {
        for (int i = 0; i < count; ++i) dos_text(' ');
        s.offset += count * 2;
    }
}

void write_text(const char* text, int dest) {
    if (!text) return;
    if (dest == kToPrompt) {
        write_prompt(text);
        return;
    }
    if (dest == kToOutput) {
        OutputSink& sink = output_sink();
        for (const char* p = text; *p;) {
            // Text between line marks goes to the sink in one piece: "a", byte 1, "b" becomes
            // put_text, wrapped_line, put_text. Other mark-up bytes are not acted on here and stay
            // in the run.
            size_t run = std::strcspn(p, "\1\n");
            sink.put_text(p, run);
            p += run;
            if (*p == 1)
                sink.wrapped_line();
            else if (*p == '\n')
                sink.new_line();
            else
                break;
            ++p;
        }
        return;
    }
    ScreenState& s = screen_state();
    // Kept for the tab: the video method returns to whatever attribute the caller had, while the
    // DOS method has only roles to select and goes to the normal one.
    uint8_t start_attr = s.attr;
    for (const char* p = text; *p; ++p) {
        switch (static_cast<unsigned char>(*p)) {
            case '\f':
                select_role(kRoleHighlight);
                break;
            case '\t':
                if (video_method())
                    s.attr = start_attr;
                else
                    select_role(kRoleNormal);
                break;
            case '\n':
                newline(dest);
                break;
            case 1:
                newline(dest);
                write_spaces(settings().wrap_indent, dest);
                break;
            case '\v':
                // Starts a line only when something precedes the cursor on this one, so repeated
                // vertical tabs leave no empty lines.
                if (cursor_col() != 0) newline(dest);
                break;
            default:
                put_screen_char(static_cast<uint8_t>(*p));
        }
    }
}

void write_chars(const char* text, size_t n, int dest) {
    if (dest == kToOutput) {
        output_sink().put_text(text, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) write_char(static_cast<unsigned char>(text[i]), dest);
}

void write_glyph_chars(const char* text, size_t n, std::span<const platform::Glyph>& glyphs,
                       int dest) {
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != kGlyphLead && text[i] != kGlyphFill) {
            write_char(static_cast<unsigned char>(text[i]), dest);
            continue;
        }
        // A fill is normally skipped together with its lead, so one met here stands alone. It gets
        // the mark, as does a lead for which no glyph is left.
        if (text[i] == kGlyphFill || glyphs.empty()) {
            write_char(kReplacementMark, dest);
            continue;
        }
        const platform::Glyph g = glyphs.front();
        // The glyph is taken off the caller's span even if the mark is shown instead, so that
        // later leads, in this call or the next, still meet their own glyphs.
        glyphs = glyphs.subspan(1);
        const bool filled = i + 1 < n && text[i + 1] == kGlyphFill;
        const int columns = platform::glyph_columns(g);
        // Files and printers keep code page 437; a wide character that has lost
        // its fill, or that would cross the row's end, is shown as the mark.
        const bool fits = columns == 1 || (filled && cursor_col() + 1 < screen_state().width);
        // Only the lead is used up here. The fill of a wide character gets its own mark on the
        // next round, which keeps the text two columns wide.
        if (dest == kToOutput || columns == 0 || !fits) {
            write_char(kReplacementMark, dest);
            continue;
        }
        put_screen_glyph(g, columns);
        if (columns == 2) ++i;  // the fill
    }
}

void write_field(int width, const char* text, int dest) {
    if (width <= 0) return;
    if (dest == kToOutput) {
        // strnlen looks at no more than width bytes, so a text that fills the field needs no
        // terminator.
        size_t n = text ? strnlen(text, static_cast<size_t>(width)) : 0;
        output_sink().put_text(text, n);
        write_spaces(width - static_cast<int>(n), dest);
        return;
    }
    // Asks for room for the whole field before its first character, not cell by cell.
    if (dest == kToScreen) make_room(width);
    int n = 0;
    if (text)
        for (; n < width && text[n]; ++n) put_char(static_cast<uint8_t>(text[n]), dest);
    for (; n < width; ++n) put_char(' ', dest);
}

void write_field_highlighted(int width, const char* text) {
    if (width <= 0) return;
    make_room(width);
    ScreenState& s = screen_state();
    // Both are saved because the methods restore differently: the video method puts the attribute
    // back, the DOS method has to send the role's sequence again.
    uint8_t saved = s.attr;
    int saved_role = s.role;
    select_role(kRoleHighlight);
    int n = 0;
    if (text)
        for (; n < width && text[n]; ++n) put_screen_char(static_cast<uint8_t>(text[n]));
    // The padding is drawn in the normal role, so the highlight ends with the text and does not
    // fill the field.
    select_role(kRoleNormal);
    for (; n < width; ++n) put_screen_char(' ');
    if (video_method())
        s.attr = saved;
    else
        select_role(saved_role);
}

void write_highlighted(const char* text) {
    if (!text) return;
    ScreenState& s = screen_state();
    uint8_t saved = s.attr;
    int saved_role = s.role;
    select_role(kRoleHighlight);
    for (const char* p = text; *p; ++p) {
        // The line end is the only byte acted on. A tab is drawn as a character, so the text
        // cannot end its own highlight.
        if (*p == '\n')
            newline(kToScreen);
        else
            put_screen_char(static_cast<uint8_t>(*p));
    }
    if (video_method())
        s.attr = saved;
    else
        select_role(saved_role);
}

void write_line(const char* text, int dest) {
    write_text(text, dest);
    // The line end of a prompt goes to the screen alone; the announcer receives just the text.
    newline(dest == kToPrompt ? kToScreen : dest);
}

void write_at(int n, const char* text) {
    cursor_right(n);
    write_text(text, kToScreen);
}

void write_number(int value, int width, int dest) {
    // The value is narrowed to a signed 16-bit number first: 40000 is written as -25536.
    write_text(format_number(static_cast<int16_t>(value), width).c_str(), dest);
}

void write_long(long value, int width, int dest) {
    // Narrowed to 32 bits. A negative width counts as 0, so unlike write_number this never aligns
    // to the left.
    write_text(format_number(static_cast<int32_t>(value), std::max(width, 0)).c_str(), dest);
}

void newline(int dest) {
    if (dest == kToOutput) {
        output_sink().new_line();
        return;
    }
    ScreenState& s = screen_state();
    // Moves to the start of the next row: from row 3 of an 80-column screen to offset 640.
    // make_room must come after this, as the new row may lie below the last one.
    s.offset = (cursor_row() + 1) * s.width * 2;
    if (!video_method()) dos_control("\n");
    make_room(0);
}

void fresh_line() {
    write_text("\v", kToScreen);
}

void carriage_return() {
    ScreenState& s = screen_state();
    s.offset = cursor_row() * s.width * 2;
    if (!video_method()) dos_control("\r");
}

void write_prompt(const char* text) {
    if (!text) return;
    if (settings().prompts_for_readers && video_method()) {
        ScreenState& s = screen_state();
        // The flag covers just this write. The same text is then announced and the screen flushed,
        // so a prompt appears before the program waits.
        s.prompt_route = true;
        write_text(text, kToScreen);
        s.prompt_route = false;
        announce(text);
        flush_screen();
        return;
    }
    write_text(text, kToScreen);
}

void write_prompt_char(int c) {
    // Goes through write_prompt as a one-character text, so mark-up bytes act as mark-up, each
    // character is announced by itself, and 0 writes nothing.
    char text[2] = {static_cast<char>(c), 0};
    write_prompt(text);
}

void write_strings(bool prompt_route, std::initializer_list<const char*> texts) {
    // Null entries are skipped, since both writers return at once on null.
    for (const char* t : texts) {
        if (prompt_route)
            write_prompt(t);
        else
            write_text(t, kToScreen);
    }
}

}  // namespace tv
