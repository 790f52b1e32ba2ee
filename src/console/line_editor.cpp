#include "console/line_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/script_input.h"

namespace tv {
namespace {

bool is_separator(char c) {
    return c == '\0' || std::strchr(" .,;-\\/", c) != nullptr;
}

uint16_t upper_key(uint16_t k) {
    if (k >= 'a' && k <= 'z') return static_cast<uint16_t>(k - 32);
    return k;
}

void show_insert_status() {
    ScreenState& s = screen_state();
    int saved_offset = s.offset;
    int saved_role = s.role;
    goto_xy(s.width - 13, s.height - 1);
    select_role(kRoleStatus);
    write_text(prompt_state().insert_mode ? " INSERT  ON " : " INSERT OFF ", kToScreen);
    select_role(saved_role);
    s.offset = saved_offset;
    if (!video_method()) goto_xy(cursor_col(), cursor_row());
}

// From a script: the next line is the answer.  A non-empty line replaces the
// text, an empty one keeps it, the end of the input is Esc.  The line is taken as
// it is written (a host path keeps its letter case: kEditUpper is for typing).
uint16_t edit_from_script(platform::LineSource& lines, int capacity, char* text) {
    std::optional<std::string> line = lines.next_line();
    if (!line) {
        prompt_state().command_aborted = true;
        return key::kEsc;
    }
    if (!line->empty()) {
        size_t n = std::min(line->size(), static_cast<size_t>(capacity));
        std::memcpy(text, line->data(), n);
        text[n] = '\0';
    }
    write_text(text, kToScreen);
    return key::kEnter;
}

}  // namespace

uint16_t edit_line(int capacity, int width, int x, int y, char* text, int flags) {
    PromptState& ps = prompt_state();
    ps.command_aborted = false;
    capacity = std::max(capacity, 0);
    width = std::max(width, 1);
    text[capacity] = '\0';
    if (platform::LineSource* lines = platform::script_input())
        return edit_from_script(*lines, capacity, text);
    int len = static_cast<int>(std::strlen(text));
    int d = (flags & kEditStartAtEnd) ? len : 0;
    int s = d > width ? d - width : 0;
    if (x < 0) {
        x = cursor_col();
        y = cursor_row();
    }
    bool placeholder = (flags & kEditPlaceholder) && len == 0;
    bool redraw = !placeholder;
    const int step = std::max(width / 3, 1);

    while (true) {
        if (capacity > width) {
            while (d < s) {
                s = std::max(0, s - step);
                redraw = true;
            }
            while (d - s >= width) {
                s += step;
                redraw = true;
            }
        }
        if (redraw) {
            goto_xy(x, y);
            write_field(width, text + std::min(s, len), kToScreen);
            redraw = false;
        }
        goto_xy(x + d - s, y);
        uint16_t k = read_key();
        if (flags & kEditUpper) k = upper_key(k);

        switch (k) {
            case key::kEnter:
            case key::kLineFeed:
                newline(kToScreen);
                return key::kEnter;
            case key::ctrl('R'):
                return k;
            case key::kEsc:
                ps.command_aborted = true;
                return key::kEsc;
            case key::kHome:
                if ((flags & kEditLeaveAtEdges) && d == 0) return k;
                d = 0;
                if (s != 0) redraw = true;
                s = 0;
                continue;
            case key::kEnd:
                if ((flags & kEditLeaveAtEdges) && d == len) return k;
                d = len;
                continue;
            case key::kLeft:
                if (d > 0)
                    --d;
                else if (flags & kEditLeaveAtEdges)
                    return k;
                continue;
            case key::kRight:
                if (d < len)
                    ++d;
                else if (flags & kEditLeaveAtEdges)
                    return k;
                continue;
            case key::kUp:
            case key::kDown:
                if (flags & kEditLeaveAtEdges) return k;
                continue;
            // Page moves are clamped to the text: a field narrower than 5 columns
            // would otherwise put the cursor outside it.
            case key::kPgUp:
                d = std::clamp(d - width + 5, 0, len);
                continue;
            case key::kPgDn:
                d = std::clamp(d + width - 5, 0, len);
                continue;
            case key::kIns:
                ps.insert_mode = !ps.insert_mode;
                show_insert_status();
                continue;
            case key::kDel:
                if (d < len) {
                    std::memmove(text + d, text + d + 1, static_cast<size_t>(len - d));
                    --len;
                    redraw = true;
                }
                continue;
            case key::kCtrlLeft:
                if (d > 0)
                    --d;
                else if (flags & kEditLeaveAtEdges)
                    return k;
                while (d > 0 && is_separator(text[d])) --d;
                while (d > 0 && !is_separator(text[d])) --d;
                continue;
            case key::kCtrlRight:
                if ((flags & kEditLeaveAtEdges) && d >= len) return k;
                while (d < len && is_separator(text[d])) ++d;
                while (d < len && !is_separator(text[d])) ++d;
                if (d < len) ++d;
                continue;
            case key::kCtrlEnd:
                text[d] = '\0';
                len = d;
                redraw = true;
                continue;
            default:
                break;
        }

        if (placeholder) {
            goto_xy(x, y);
            write_field(width, "", kToScreen);
            placeholder = false;
        }
        if (k == key::kBackspace) {
            if (d == 0) continue;
            --d;
            if (d <= s) s = std::max(0, s - step);
            std::memmove(text + d, text + d + 1, static_cast<size_t>(len - d));
            --len;
            redraw = true;
        } else if (k == key::kTab && (flags & kEditTabReturns)) {
            return k;
        } else if (k >= 32 && k <= 255) {
            if (d >= capacity) {
                beep();
                continue;
            }
            if (ps.insert_mode) {
                int keep = std::min(len, capacity - 1);
                std::memmove(text + d + 1, text + d, static_cast<size_t>(keep - d));
                len = keep + 1;
            } else if (d == len) {
                ++len;
            }
            text[d++] = static_cast<char>(k);
            text[len] = '\0';
            redraw = true;
        } else if (k < 32) {
            if (flags & kEditBeepStrange)
                beep();
            else
                return k;
        } else {
            int letter = alt_letter(k);
            if (flags & kEditReturnScan) return k;
            if ((flags & kEditMacros) && letter >= 0) {
                const char* macro = settings().macros[letter];
                for (const char* p = macro; *p && len < capacity; ++p)
                    text[len++] =
                        (flags & kEditUpper)
                            ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p)))
                            : *p;
                text[len] = '\0';
                d = len;
                redraw = true;
            } else if (flags & kEditBeepStrange) {
                beep();
            } else {
                return k;
            }
        }
    }
}

}  // namespace tv
