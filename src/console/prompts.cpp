#include "console/prompts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/memory.h"
#include "platform/script_input.h"
#include "platform/signals.h"
#include "platform/terminal/terminal.h"

namespace tv {
namespace {

PromptState& state() {
    static PromptState s;
    return s;
}

bool is_arrow(uint16_t k) {
    return k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight;
}

// A message text in the "Highlights" role, or through the prompt route for
// screen readers.
void write_message_text(const char* text) {
    if (settings().prompts_for_readers) {
        write_prompt(text);
        return;
    }
    int saved = screen_state().role;
    select_role(kRoleHighlight);
    write_text(text, kToScreen);
    select_role(saved);
}

}  // namespace

PromptState& prompt_state() {
    return state();
}
void reset_prompts() {
    state() = PromptState{};
}

void beep() {
    if (settings().alarm_enabled()) platform::terminal().beep();
}

void goto_next_message_row() {
    ScreenState& s = screen_state();
    int row = cursor_row(), col = cursor_col();
    if (row >= s.next_message_row) s.next_message_row = row + (col != 0 ? 1 : 0);
    // Room for a full line is made where the cursor is, before it moves: text that
    // ends on the last row scrolls up instead of being written over.
    make_room(s.width);
    goto_xy(0, std::min(s.next_message_row, s.height - 1));
}

uint16_t show_message(const char* text, int flags) {
    ScreenState& s = screen_state();
    s.action_area_written = true;
    if (!(flags & kMsgNoBeep)) beep();
    if (flags & kMsgBottomLine) {
        if (!(flags & kMsgKeepPage)) make_room(s.width);
        goto_xy(0, s.height - 1);
    } else if (!(flags & kMsgSameLine)) {
        goto_next_message_row();
        ++s.next_message_row;
    }
    write_message_text(text);
    clear_to_eol();
    if (prompt_state().message_listener) prompt_state().message_listener(text);
    if (flags & kMsgNoWait) return 0;
    // A script's run does not wait (read_key goes on at once), so asks for no key.
    if (!platform::script_input()) write_message_text(" - hit any key");
    uint16_t k = read_key();
    if (k == key::ctrl('C')) platform::request_abort();
    if (!(flags & kMsgBottomLine)) newline(kToScreen);
    return k;
}

uint16_t show_message_with_reason(const char* text, const std::string& reason, int flags) {
    if (reason.empty()) return show_message(text, flags);
    show_message(text, flags | kMsgNoWait);
    return show_message(reason.c_str(), (flags | kMsgNoBeep) & ~kMsgBottomLine);
}

namespace {

// From a script: the first character of the next line; an empty line is Enter,
// the end of the input Esc.
int ask_key_from_script(platform::LineSource& lines, int default_char) {
    std::optional<std::string> line = lines.next_line();
    int answer;
    if (!line) {
        answer = key::kEsc;
    } else if (line->empty()) {
        answer = default_char >= 0 ? default_char : key::kEnter;
    } else {
        unsigned char c = static_cast<unsigned char>((*line)[0]);
        answer = (c >= 'a' && c <= 'z') ? c - 32 : c;
    }
    if (answer >= 32 && answer != key::kEsc) write_prompt_char(answer);
    newline(kToScreen);
    return answer;
}

}  // namespace

int ask_key(int default_char) {
    if (platform::LineSource* lines = platform::script_input())
        return ask_key_from_script(*lines, default_char);
    if (default_char >= 0) {
        write_prompt_char(default_char);
        write_spaces(-1, kToScreen);
    }
    while (true) {
        uint16_t k = read_key();
        if (key::is_scan_key(k)) continue;  // arrows and other keys without a character
        int answer;
        if (k == key::kEnter) {
            answer = default_char >= 0 ? default_char : key::kEnter;
        } else if (k == key::kEsc) {
            answer = key::kEsc;
        } else {
            answer = (k >= 'a' && k <= 'z') ? k - 32 : k;
            if (answer < 32) {
                write_prompt_char('^');
                write_prompt_char(answer + '@');
            } else {
                write_prompt_char(answer);
            }
        }
        newline(kToScreen);
        return answer;
    }
}

int ask_yes_no(int default_answer) {
    int shown = default_answer == 0 ? 'N' : default_answer == 1 ? 'Y' : ' ';
    while (true) {
        int a = ask_key(shown);
        if (a == 'Y') return 1;
        if (a == 'N') return 0;
        if (a == key::kEsc && platform::script_input()) {
            // The script ended: no answer will come, so the question is refused.
            state().command_aborted = true;
            return 0;
        }
        write_prompt("\nY or N answer required: ");
    }
}

char* getname(int capacity, int mode, const char* start) {
    auto* text = static_cast<char*>(mem::alloc(static_cast<size_t>(capacity) + 1));
    if (!text) {
        show_message("Out of memory in getname", 0);
        state().command_aborted = true;
        return nullptr;
    }
    std::memset(text, 0, static_cast<size_t>(capacity) + 1);
    if (start) std::strncpy(text, start, static_cast<size_t>(capacity));
    uint16_t k =
        edit_line(capacity, capacity, -1, -1, text,
                  kEditMacros | kEditPlaceholder | kEditBeepStrange | (mode ? kEditUpper : 0));
    if (k == key::kEsc) {
        if (screen_state().width - cursor_col() < 24) newline(kToScreen);
        write_prompt("*** Command aborted ***\n");
        text[0] = '\0';
    }
    if (!text[0]) {
        mem::release(text);
        return nullptr;
    }
    return text;
}

long read_number(long value, int width) {
    PromptState& ps = state();
    ps.invalid_number = false;
    char buf[24] = {};
    width = std::clamp(width, 1, 20);
    bool aborted = false;
    edit_line(width, width, -1, -1, buf, kEditMacros | kEditPlaceholder | kEditBeepStrange);
    aborted = ps.command_aborted;
    if (!buf[0]) return value;
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(buf, &end, 10);
    if (end == buf || *end != '\0' || errno == ERANGE) {
        beep();
        ps.invalid_number = true;
        return value;
    }
    ps.command_aborted = aborted;
    return n;
}

uint16_t wait_for_menu() {
    uint16_t k =
        show_message("Hit any key to return to menu...", kMsgBottomLine | kMsgNoBeep | kMsgNoWait);
    do k = read_key();
    while (is_arrow(k));
    return k;
}

void more_prompt() {
    // A full page leaves the cursor at the start of the last row: making room for
    // a full line there would scroll the page's first line away.  Only a last row
    // that already holds text moves up.
    if (cursor_row() == screen_state().height - 1 && cursor_col() > 0) newline(kToScreen);
    show_message("--More--", kMsgBottomLine | kMsgNoBeep | kMsgKeepPage);
    clear_screen();
}

char* append_limited(char* buf, size_t limit, std::initializer_list<const char*> texts) {
    size_t len = std::strlen(buf);
    for (const char* t : texts)
        for (; t && *t && len < limit; ++t) buf[len++] = *t;
    buf[len] = '\0';
    return buf;
}

size_t trim_blanks(char* text) {
    size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == ' ') text[--len] = '\0';
    return len;
}

void clean_line(char* text) {
    text[std::strcspn(text, "\n\r")] = '\0';
    for (char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) == 0xFF) *p = ' ';
}

void pad_name(char* buf, size_t width) {
    size_t len = strnlen(buf, width);
    std::memset(buf + len, ' ', width - len);
    buf[width] = '\0';
}

}  // namespace tv
