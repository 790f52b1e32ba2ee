/*
 * Holds the text screen in memory and writes texts, fields, colours and boxes to it. The cursor is
 * a byte offset, two bytes to a cell, in the one ScreenState that these functions share. Under a
 * video method characters go into vram and flush_screen presents the whole grid; under method 0
 * the same calls send text and escape sequences to the terminal instead. Screen writes go through
 * make_room, which scrolls when needed and now and then flushes. Text for kToOutput bypasses all
 * this and goes to the current sink.
 */
#include "console/screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/prompts.h"
#include "core/settings.h"

namespace tv {
namespace {

ScreenState& state() {
    static ScreenState s;
    return s;
}

// Destination 0 while no output is open: the console stream, as DOS's standard
// output was.
class ConsoleSink : public OutputSink {
  public:
    void put_char(char c) override { platform::terminal().console_text(&c, 1); }
    void put_text(const char* text, size_t n) override {
        platform::terminal().console_text(text, n);
    }
    void wrapped_line() override {
        new_line();
        for (int i = 0; i < settings().wrap_indent; ++i) put_char(' ');
    }
    void new_line() override { platform::terminal().console_control("\n", 1); }
};

// Not owned: whoever sets a sink keeps it alive until another is set; null means the console sink.
OutputSink* current_sink = nullptr;

constexpr int kMinWidth = 80, kMinHeight = 24, kMaxSide = 250;

// ANSI colour order to PC colour bits.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int cells() {
    return state().width * state().height;
}
// The offset counts bytes: 164 on an 80-column screen is cell 82, row 1, column 2.
int cell_index() {
    return state().offset / 2;
}

void dos_control(const char* seq) {
    platform::terminal().console_control(seq, std::strlen(seq));
}

void dos_text(char c) {
    platform::terminal().console_text(&c, 1);
}

// Stores a character cell at the cursor and moves on (video methods).
void store_cell(uint8_t c, uint8_t attr) {
    ScreenState& s = state();
    int i = cell_index();
    // Attribute in the high byte, character in the low one: 0x17 and 'A' give 0x1741. The offset
    // is advanced by the caller, and a cursor just past the grid stores nothing.
    if (i >= 0 && i < cells()) s.vram[i] = static_cast<platform::Cell>(attr << 8 | c);
}

void fill_cells(int from, int count, platform::Cell value) {
    ScreenState& s = state();
    from = std::clamp(from, 0, cells());
    int to = std::clamp(from + count, 0, cells());
    std::fill(s.vram.begin() + from, s.vram.begin() + to, value);
}

// Recolours cells from the cursor on and keeps their characters and the cursor. Method 0 has no
// cells to recolour, so nothing happens there.
void set_attributes(int count, uint8_t attr) {
    if (!video_method()) return;
    ScreenState& s = state();
    int from = cell_index();
    int to = std::min(from + count, cells());
    for (int i = std::max(from, 0); i < to; ++i)
        s.vram[i] = static_cast<platform::Cell>(attr << 8 | (s.vram[i] & 0xFF));
}

// Moves the rows from the scroll top row + 1 to the last up by one row.
void scroll_up() {
    ScreenState& s = state();
    const int top = std::min(s.scroll_top, s.height - 1);
    // The next message row names a row of text: it moves up with it (the console
    // of the "DOS" method scrolls the whole screen).
    if (s.next_message_row > (video_method() ? top : 0)) --s.next_message_row;
    if (video_method()) {
        // Rows above the scroll top stay, and the row at it is overwritten. Copying forwards suits
        // this overlap because the target starts before the source.
        auto first = s.vram.begin() + static_cast<long>(top) * s.width;
        std::copy(first + s.width, s.vram.end(), first);
        std::fill(s.vram.end() - s.width, s.vram.end(), s.blank);
    } else {
        s.menu_drawn = false;
    }
    // The cursor moves up with its text; make_room depends on this step to end its loop.
    s.offset -= s.width * 2;
    if (s.scroll_top == 0) s.menu_drawn = false;
}

void put_screen_char(uint8_t c) {
    make_room(1);
    ScreenState& s = state();
    if (video_method())
        store_cell(c, s.attr);
    else
        dos_text(static_cast<char>(c));
    s.offset += 2;
}

// Writes one character of a text to a destination, mark-up excluded.
void put_char(uint8_t c, int dest) {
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
        if (c == 1 || c == '\v') c = '\n';
        plain += static_cast<char>(c);
    }
    platform::terminal().announce(plain.data(), plain.size());
}

// A number right-aligned in width cells (left-aligned for a negative width).
std::string format_number(long value, int width) {
    std::string digits = std::to_string(value);
    // Padding is limited to 70 cells and digits are not cut: 42 in width 5 gets three blanks in
    // front, in width -5 three behind, and 12345 in width 3 stays whole.
    size_t cells = static_cast<size_t>(std::min(std::abs(width), 70));
    if (digits.size() >= cells) return digits;
    std::string pad(cells - digits.size(), ' ');
    return width >= 0 ? pad + digits : digits + pad;
}

std::chrono::steady_clock::time_point last_flush;

}  // namespace

void set_output_sink(OutputSink* sink) {
    current_sink = sink;
}

OutputSink& output_sink() {
    static ConsoleSink console_sink;
    return current_sink ? *current_sink : console_sink;
}

ScreenState& screen_state() {
    return state();
}

void reset_screen() {
    state() = ScreenState{};
    set_screen_method(0, kMinWidth, kMinHeight);
}

bool video_method() {
    return state().method != 0;
}

// Starts an empty screen: the cells are filled with the blank of the moment and the cursor goes
// home. vram gets its size under method 0 too, so screen_row has cells to read. A method above 4
// counts as 0, and sizes are held to 80 to 250 columns and 24 to 250 rows.
void set_screen_method(uint16_t method, int width, int height) {
    ScreenState& s = state();
    s.method = method > 4 ? 0 : method;
    s.segment = s.method == 0 ? 0 : s.method == 1 ? 0xB000 : 0xB800;
    s.width = std::clamp(width, kMinWidth, kMaxSide);
    s.height = std::clamp(height, kMinHeight, kMaxSide);
    s.centre = s.width / 2;
    s.vram.assign(static_cast<size_t>(s.width) * s.height, s.blank);
    s.offset = 0;
    platform::terminal().invalidate();
}

void resize_screen(int width, int height) {
    ScreenState& s = state();
    width = std::clamp(width, kMinWidth, kMaxSide);
    height = std::clamp(height, kMinHeight, kMaxSide);
    if (width == s.width && height == s.height) return;
    const int cursor = s.offset / 2;
    // Taken with the old width, before it changes: at 80 columns cell 470 is row 5, column 70, and
    // on a 100-column screen it becomes cell 570.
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
    s.width = width;
    s.height = height;
    s.centre = width / 2;
    s.offset = (row * width + col) * 2;
    s.scroll_top = std::min(s.scroll_top, height - 1);
    s.next_message_row = std::min(s.next_message_row, height - 1);
    s.below_box_row = std::min(s.below_box_row, height - 1);
    platform::terminal().invalidate();
}

void clear_screen(bool flag) {
    if (!flag) return;
    ScreenState& s = state();
    if (video_method())
        std::fill(s.vram.begin(), s.vram.end(), s.blank);
    else
        dos_control("\033[H\033[2J");
    // The scroll top goes back to 0 as well, so a caller that keeps fixed rows at the top has to
    // set it again.
    s.offset = 0;
    s.scroll_top = 0;
    s.menu_drawn = false;
    s.next_message_row = 0;
    s.below_box_row = 0;
    s.action_area_written = false;
}

void clear_to_eol(bool flag) {
    if (!flag) return;
    ScreenState& s = state();
    if (video_method()) {
        int i = cell_index();
        fill_cells(i, s.width - i % s.width, s.blank);
    } else {
        dos_control("\033[K");
    }
}

void goto_xy(int x, int y, bool flag) {
    if (!flag) return;
    ScreenState& s = state();
    x = std::clamp(x, 0, s.width - 1);
    y = std::clamp(y, 0, s.height - 1);
    s.offset = (y * s.width + x) * 2;
    if (!video_method()) {
        char seq[32];
        // The sequence counts from 1 and names the row first: (3, 5) is offset 806 at 80 columns
        // and sends 6;4.
        std::snprintf(seq, sizeof seq, "\033[%d;%dH", y + 1, x + 1);
        dos_control(seq);
    }
}

void cursor_right(int n) {
    if (n <= 0) return;
    ScreenState& s = state();
    s.offset = std::min(s.offset + n * 2, (cells() - 1) * 2);
    if (!video_method()) {
        char seq[32];
        std::snprintf(seq, sizeof seq, "\033[%dC", n);
        dos_control(seq);
    }
}

void row_col() {
    ScreenState& s = state();
    s.row = cursor_row();
    s.col = cursor_col();
}

int cursor_row() {
    return state().offset / (2 * state().width);
}
int cursor_col() {
    return (state().offset % (2 * state().width)) / 2;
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
        for (; count > 0; count -= kRun)
            output_sink().put_text(kBlanks, static_cast<size_t>(std::min(count, kRun)));
        return;
    }
    ScreenState& s = state();
    // A negative count backs the cursor up without erasing, at most to the first cell; ask_key
    // puts the cursor on its default character this way.
    if (count < 0) {
        int n = std::min(-count, cell_index());
        s.offset -= n * 2;
        if (!video_method())
            for (int i = 0; i < n; ++i) dos_control("\b");
        return;
    }
    make_room(count);
    if (video_method()) {
        fill_cells(cell_index(), count, s.blank);
        s.offset = std::min(s.offset + count * 2, cells() * 2);
    } else {
        for (int i = 0; i < count; ++i) dos_text(' ');
        s.offset += count * 2;
    }
}

// Mark-up on the screen: form feed starts the highlight, tab ends it, byte 1 breaks the line and
// indents, and vertical tab breaks it unless the cursor is in column 0. A sink gets line feeds and
// byte 1 as calls of their own; the other characters reach it unchanged.
void write_text(const char* text, int dest) {
    if (!text) return;
    if (dest == kToPrompt) {
        write_prompt(text);
        return;
    }
    if (dest == kToOutput) {
        OutputSink& sink = output_sink();
        for (const char* p = text; *p;) {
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
    ScreenState& s = state();
    // Tab goes back to this attribute, so a highlight inside a text already coloured returns to
    // that colour; method 0 returns to the normal role instead.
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
    // On the way to the screen, write_char passes bytes on as they are: a line feed counts as one
    // cell and does not end the row.
    for (size_t i = 0; i < n; ++i) write_char(static_cast<unsigned char>(text[i]), dest);
}

void write_field(int width, const char* text, int dest) {
    if (width <= 0) return;
    if (dest == kToOutput) {
        size_t n = text ? strnlen(text, static_cast<size_t>(width)) : 0;
        output_sink().put_text(text, n);
        write_spaces(width - static_cast<int>(n), dest);
        return;
    }
    // Room for the whole field is made first, so that it does not scroll halfway. The padding
    // takes the current colours, unlike write_spaces, which fills with the normal blank.
    if (dest == kToScreen) make_room(width);
    int n = 0;
    if (text)
        for (; n < width && text[n]; ++n) put_char(static_cast<uint8_t>(text[n]), dest);
    for (; n < width; ++n) put_char(' ', dest);
}

void write_field_highlighted(int width, const char* text) {
    if (width <= 0) return;
    make_room(width);
    ScreenState& s = state();
    uint8_t saved = s.attr;
    int saved_role = s.role;
    select_role(kRoleHighlight);
    int n = 0;
    if (text)
        for (; n < width && text[n]; ++n) put_screen_char(static_cast<uint8_t>(text[n]));
    select_role(kRoleNormal);
    for (; n < width; ++n) put_screen_char(' ');
    if (video_method())
        s.attr = saved;
    else
        select_role(saved_role);
}

void write_highlighted(const char* text) {
    if (!text) return;
    ScreenState& s = state();
    uint8_t saved = s.attr;
    int saved_role = s.role;
    select_role(kRoleHighlight);
    for (const char* p = text; *p; ++p) {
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
    newline(dest == kToPrompt ? kToScreen : dest);
}

void write_at(int n, const char* text) {
    cursor_right(n);
    write_text(text, kToScreen);
}

void write_number(int value, int width, int dest) {
    // The value is cut to 16 bits first: 40000 is shown as -25536.
    write_text(format_number(static_cast<int16_t>(value), width).c_str(), dest);
}

void write_long(long value, int width, int dest) {
    // Cut to 32 bits; a negative width counts as 0, so there is no left alignment here.
    write_text(format_number(static_cast<int32_t>(value), std::max(width, 0)).c_str(), dest);
}

void newline(int dest) {
    if (dest == kToOutput) {
        output_sink().new_line();
        return;
    }
    ScreenState& s = state();
    // On the last row of an 80 by 24 screen this gives cell 1920, just outside; make_room(0) then
    // scrolls once and the cursor is at the start of the last row again.
    s.offset = (cursor_row() + 1) * s.width * 2;
    if (!video_method()) dos_control("\n");
    make_room(0);
}

void fresh_line() {
    write_text("\v", kToScreen);
}

void carriage_return() {
    ScreenState& s = state();
    s.offset = cursor_row() * s.width * 2;
    if (!video_method()) dos_control("\r");
}

// Scrolls until n cells fit with one to spare for the cursor, as far as the scroll top allows,
// then may flush. On 80 by 24, a character due at cell 1919 scrolls first and goes to 1839; a full
// line at the start of the last row scrolls too.
void make_room(int n) {
    ScreenState& s = state();
    // A write longer than the screen below the scroll top row cannot fit however far
    // the rows move; stop once the cursor has reached that row.
    while (cell_index() + n >= cells() && cursor_row() > std::min(s.scroll_top, s.height - 1))
        scroll_up();
    place_cursor();
}

// Shows pending writes when over 40 ms have passed since the last flush. Text written within that
// time stays held after the return, so a pause needs flush_screen, as in poll_output_keys.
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
    ScreenState& s = state();
    last = std::min(last, s.height - 1);
    first = std::clamp(first, 0, s.height - 1);
    if (video_method()) {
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

uint8_t role_attribute(int role) {
    const Settings& set = settings();
    // Foreground takes bits 0-2, background bits 4-6, and the mode adds bits 3 and 7, so the sums
    // cannot overlap. Foreground 7, background 4 (blue, PC colour 1) and mode 1 give 7 + 16 + 8 =
    // 0x1F.
    int attr = kPcColour[set.colour_fg(role) & 7] + 16 * kPcColour[set.colour_bg(role) & 7];
    static constexpr int kModeBits[4] = {0x00, 0x08, 0x80, 0x88};
    attr += kModeBits[set.colour_mode(role) & 3];
    return static_cast<uint8_t>(attr);
}

void select_role(int role) {
    if (role < 0 || role > 3) return;
    ScreenState& s = state();
    s.role = role;
    if (video_method()) {
        // Read from the table that apply_colours fills, so that must run after a change of the
        // colour settings; method 0 reads the settings each time.
        s.attr = s.role_attr[role];
        return;
    }
    const Settings& set = settings();
    static constexpr int kModeA[4] = {0, 1, 5, 1}, kModeB[4] = {0, 1, 5, 5};
    int mode = set.colour_mode(role) & 3;
    char seq[48];
    std::snprintf(seq, sizeof seq, "\033[0;%d;%d;3%d;4%d;5%dm", kModeA[mode], kModeB[mode],
                  set.colour_fg(role) & 7, set.colour_bg(role) & 7, set.colour_fg(kRoleBorder) & 7);
    dos_control(seq);
}

void apply_colours(bool send_mode) {
    ScreenState& s = state();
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
    set_attributes(std::max(count, 1), state().role_attr[kRoleSelector]);
}
void paint_shadow(int count) {
    // Black on black hides the characters but keeps them in the cells, so screen_row still reads
    // them.
    set_attributes(count, 0x00);
}
void paint_normal(int count) {
    set_attributes(count, state().role_attr[kRoleNormal]);
}

// x1 and x2 count from the centre, rows from the top: on 80 columns, -20 and 19 give columns 20 to
// 59. The message rows are set even when method 0 draws nothing; with a drawn box they move one
// further, past the shadow row. The inside is not cleared.
void draw_box(int x1, int y1, int x2, int y2) {
    ScreenState& s = state();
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
        // The right border has left the cursor next to the box, where the shadow goes; for a box
        // as wide as the screen these cells would be on the next row.
        if (len < s.width) paint_shadow(2);
    }
    goto_xy(left, y2);
    write_char(0xC8, kToScreen);
    for (int i = 0; i < len - 2; ++i) write_char(0xCD, kToScreen);
    write_char(0xBC, kToScreen);
    if (len < s.width) paint_shadow(2);
    // Two cells to the right, so the lower shadow ends level with the side one: columns 22 to 61
    // for a box at 20 to 59.
    goto_xy(left + 2, y2 + 1);
    paint_shadow(std::min(len, s.width - 2));
}

void write_prompt(const char* text) {
    if (!text) return;
    if (settings().prompts_for_readers && video_method()) {
        ScreenState& s = state();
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
    char text[2] = {static_cast<char>(c), 0};
    write_prompt(text);
}

void write_strings(bool prompt_route, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (prompt_route)
            write_prompt(t);
        else
            write_text(t, kToScreen);
    }
}

void set_raw_mode(int mode) {
    ScreenState& s = state();
    // Mode 2 restores and needs an earlier call that saved the state, whatever the setting says
    // now; the other modes work with the setting on.
    if (mode == 2 ? !s.raw_saved : !settings().raw_mode) return;
    bool raw = false;
    if (!platform::terminal().get_raw_output(raw)) {
        show_message("Error getting raw/cooked mode", 0);
        return;
    }
    // Saved once, from the first successful query, so repeated calls do not take raw mode itself
    // for the original.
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
    ScreenState& s = state();
    platform::Palette palette = (s.method == 1 || !settings().use_color)
                                    ? platform::Palette::Monochrome
                                    : platform::Palette::Colour;
    platform::terminal().present(s.vram.data(), s.width, s.height, cursor_col(), cursor_row(),
                                 palette);
}

// Reads vram, which text written under method 0 does not reach. A row off the screen gives an
// empty text.
std::string screen_row(int y) {
    ScreenState& s = state();
    std::string text;
    if (y < 0 || y >= s.height) return text;
    for (int x = 0; x < s.width; ++x) {
        char c = static_cast<char>(s.vram[static_cast<size_t>(y) * s.width + x] & 0xFF);
        text += c == '\0' ? ' ' : c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace tv
