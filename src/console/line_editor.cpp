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

}  // namespace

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

namespace {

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

// One edit: the text, where the cursor is in it (d) and the first character the
// field shows (s).  Each key group below handles its keys and says whether the
// edit goes on or ends with a key.
class LineEdit {
  public:
    LineEdit(int capacity, int width, int x, int y, char* text, int flags)
        : capacity_(std::max(capacity, 0)),
          width_(std::max(width, 1)),
          x_(x),
          y_(y),
          text_(text),
          flags_(flags),
          step_(std::max(width_ / 3, 1)) {
        text_[capacity_] = '\0';
        len_ = static_cast<int>(std::strlen(text_));
        d_ = (flags_ & kEditStartAtEnd) ? len_ : 0;
        s_ = d_ > width_ ? d_ - width_ : 0;
        if (x_ < 0) {
            x_ = cursor_col();
            y_ = cursor_row();
        }
        placeholder_ = (flags_ & kEditPlaceholder) && len_ == 0;
        redraw_ = !placeholder_;
    }

    uint16_t run() {
        while (true) {
            scroll_to_cursor();
            if (redraw_) {
                goto_xy(x_, y_);
                write_field(width_, text_ + std::min(s_, len_), kToScreen);
                redraw_ = false;
            }
            goto_xy(x_ + d_ - s_, y_);
            uint16_t k = read_key();
            if (flags_ & kEditUpper) k = upper_key(k);
            Step step = ending_key(k);
            if (step == Step::NotMine) step = motion_key(k);
            if (step == Step::NotMine) step = editing_key(k);
            if (step == Step::NotMine) {
                clear_placeholder();
                step = typed_key(k);
            }
            if (step == Step::End) return end_key_;
        }
    }

  private:
    enum class Step { NotMine, Next, End };

    Step end_with(uint16_t k) {
        end_key_ = k;
        return Step::End;
    }
    bool at_edges() const { return (flags_ & kEditLeaveAtEdges) != 0; }

    // A text wider than the field scrolls by a third of the field to keep the
    // cursor inside it.
    void scroll_to_cursor() {
        if (capacity_ <= width_) return;
        while (d_ < s_) {
            s_ = std::max(0, s_ - step_);
            redraw_ = true;
        }
        while (d_ - s_ >= width_) {
            s_ += step_;
            redraw_ = true;
        }
    }

    // Enter (or line feed), Ctrl-R and Esc end the edit.
    Step ending_key(uint16_t k) {
        switch (k) {
            case key::kEnter:
            case key::kLineFeed:
                newline(kToScreen);
                return end_with(key::kEnter);
            case key::ctrl('R'):
                return end_with(k);
            case key::kEsc:
                prompt_state().command_aborted = true;
                return end_with(key::kEsc);
            default:
                return Step::NotMine;
        }
    }

    // The cursor keys; with kEditLeaveAtEdges a move past either end (and Up and
    // Down) ends the edit.
    Step motion_key(uint16_t k) {
        switch (k) {
            case key::kHome:
                if (at_edges() && d_ == 0) return end_with(k);
                d_ = 0;
                if (s_ != 0) redraw_ = true;
                s_ = 0;
                return Step::Next;
            case key::kEnd:
                if (at_edges() && d_ == len_) return end_with(k);
                d_ = len_;
                return Step::Next;
            case key::kLeft:
                if (d_ > 0)
                    --d_;
                else if (at_edges())
                    return end_with(k);
                return Step::Next;
            case key::kRight:
                if (d_ < len_)
                    ++d_;
                else if (at_edges())
                    return end_with(k);
                return Step::Next;
            case key::kUp:
            case key::kDown:
                if (at_edges()) return end_with(k);
                return Step::Next;
            // Page moves are clamped to the text: a field narrower than 5 columns
            // would otherwise put the cursor outside it.
            case key::kPgUp:
                d_ = std::clamp(d_ - width_ + 5, 0, len_);
                return Step::Next;
            case key::kPgDn:
                d_ = std::clamp(d_ + width_ - 5, 0, len_);
                return Step::Next;
            case key::kCtrlLeft:
                if (d_ > 0)
                    --d_;
                else if (at_edges())
                    return end_with(k);
                while (d_ > 0 && is_separator(text_[d_])) --d_;
                while (d_ > 0 && !is_separator(text_[d_])) --d_;
                return Step::Next;
            case key::kCtrlRight:
                if (at_edges() && d_ >= len_) return end_with(k);
                while (d_ < len_ && is_separator(text_[d_])) ++d_;
                while (d_ < len_ && !is_separator(text_[d_])) ++d_;
                if (d_ < len_) ++d_;
                return Step::Next;
            default:
                return Step::NotMine;
        }
    }

    // Insert mode and the deletions that leave a placeholder in place: Del at the
    // cursor, Ctrl-End to the end of the text.
    Step editing_key(uint16_t k) {
        switch (k) {
            case key::kIns:
                prompt_state().insert_mode = !prompt_state().insert_mode;
                show_insert_status();
                return Step::Next;
            case key::kDel:
                if (d_ < len_) {
                    std::memmove(text_ + d_, text_ + d_ + 1, static_cast<size_t>(len_ - d_));
                    --len_;
                    redraw_ = true;
                }
                return Step::Next;
            case key::kCtrlEnd:
                text_[d_] = '\0';
                len_ = d_;
                redraw_ = true;
                return Step::Next;
            default:
                return Step::NotMine;
        }
    }

    // Any other key first blanks a placeholder.
    void clear_placeholder() {
        if (!placeholder_) return;
        goto_xy(x_, y_);
        write_field(width_, "", kToScreen);
        placeholder_ = false;
    }

    // Backspace, Tab, characters, other control keys, and the scan-code keys with
    // the Alt+letter macros.
    Step typed_key(uint16_t k) {
        if (k == key::kBackspace) {
            backspace();
            return Step::Next;
        }
        if (k == key::kTab && (flags_ & kEditTabReturns)) return end_with(k);
        if (k >= 32 && k <= 255) {
            type_char(static_cast<char>(k));
            return Step::Next;
        }
        if (k < 32) {
            if (!(flags_ & kEditBeepStrange)) return end_with(k);
            beep();
            return Step::Next;
        }
        int letter = alt_letter(k);
        if (flags_ & kEditReturnScan) return end_with(k);
        if ((flags_ & kEditMacros) && letter >= 0) {
            append_macro(letter);
            return Step::Next;
        }
        if (!(flags_ & kEditBeepStrange)) return end_with(k);
        beep();
        return Step::Next;
    }

    void backspace() {
        if (d_ == 0) return;
        --d_;
        if (d_ <= s_) s_ = std::max(0, s_ - step_);
        std::memmove(text_ + d_, text_ + d_ + 1, static_cast<size_t>(len_ - d_));
        --len_;
        redraw_ = true;
    }

    // Inserts or overwrites at the cursor; a full insert drops the last character.
    void type_char(char c) {
        if (d_ >= capacity_) {
            beep();
            return;
        }
        if (prompt_state().insert_mode) {
            int keep = std::min(len_, capacity_ - 1);
            std::memmove(text_ + d_ + 1, text_ + d_, static_cast<size_t>(keep - d_));
            len_ = keep + 1;
        } else if (d_ == len_) {
            ++len_;
        }
        text_[d_++] = c;
        text_[len_] = '\0';
        redraw_ = true;
    }

    // The macro's text goes at the end of the text, as far as it fits.
    void append_macro(int letter) {
        const char* macro = settings().macros[letter];
        for (const char* p = macro; *p && len_ < capacity_; ++p)
            text_[len_++] = (flags_ & kEditUpper)
                                ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p)))
                                : *p;
        text_[len_] = '\0';
        d_ = len_;
        redraw_ = true;
    }

    const int capacity_, width_;
    int x_, y_;
    char* text_;
    const int flags_;
    const int step_;  // how far the field scrolls
    int len_ = 0;
    int d_ = 0, s_ = 0;
    bool placeholder_ = false, redraw_ = true;
    uint16_t end_key_ = 0;
};

}  // namespace

uint16_t edit_line(int capacity, int width, int x, int y, char* text, int flags) {
    prompt_state().command_aborted = false;
    if (platform::LineSource* lines = platform::script_input()) {
        capacity = std::max(capacity, 0);
        text[capacity] = '\0';
        return edit_from_script(*lines, capacity, text);
    }
    return LineEdit(capacity, width, x, y, text, flags).run();
}

}  // namespace tv
