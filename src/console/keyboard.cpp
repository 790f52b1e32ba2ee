/*
 * Turns terminal events into key codes in two layers. get_key_byte takes bytes from the typeahead
 * queue first and waits on the terminal only when it is empty; read_key joins them into a code and
 * applies the key translations of the settings. A scan-code key travels as two bytes, 0 and then
 * its scan code, so its second half waits in the queue between two calls. Mouse events become keys
 * on the same path, and one shared KeyboardState holds the queue and the mouse sums.
 */
#include "console/keyboard.h"

#include <cstdlib>

#include "console/display.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/script_input.h"
#include "platform/terminal/terminal.h"

namespace tv {
namespace {

KeyboardState& state() {
    static KeyboardState s;
    return s;
}

// One character cell of mouse movement counts as this many mickeys.
constexpr int kMickeysPerColumn = 8;
constexpr int kMickeysPerRow = 16;

// Takes the oldest byte. Callers check count first, since an empty queue would take it to -1.
int pop_queue() {
    KeyboardState& k = state();
    int b = k.queue[0];
    for (int i = 1; i < k.count; ++i) k.queue[i - 1] = k.queue[i];
    --k.count;
    return b;
}

// The first byte of a key code; the scan code of a scan-code key is queued.
int first_byte(uint16_t code) {
    // Called with the queue empty, so the scan code is the very next byte get_key_byte gives.
    if (key::is_scan_key(code)) {
        push_key_byte(static_cast<uint8_t>(code >> 8));
        return 0;
    }
    return code & 0xFF;
}

// Mouse reporting follows "Use Mouse": on only while the setting is on.
bool mouse_active() {
    Settings& s = settings();
    KeyboardState& k = state();
    platform::Terminal& t = platform::terminal();
    if (!s.use_mouse) {
        if (k.mouse_started) {
            t.set_mouse_reporting(false);
            k.mouse_started = false;
        }
        return false;
    }
    if (!k.mouse_started) {
        if (!t.has_mouse()) {
            // Clearing the setting keeps the message from coming up again on each wait.
            s.use_mouse = 0;
            show_message("Mouse driver not installed", 0);
            return false;
        }
        t.set_mouse_reporting(true);
        k.mouse_started = true;
        k.mouse_dx = k.mouse_dy = 0;
    }
    return true;
}

// Turns mouse movement into at most one arrow key per threshold passed.
void add_motion(int dx_cells, int dy_cells) {
    KeyboardState& k = state();
    int sensitivity = settings().mouse_sensitivity;
    k.mouse_dx += dx_cells * kMickeysPerColumn;
    k.mouse_dy += dy_cells * kMickeysPerRow;
    // With a sensitivity of 8, sideways movement must pass 24: 3 columns (24) give nothing, 4 (32)
    // give an arrow. Up or down must pass 8, so one row (16) is enough.
    if (std::abs(k.mouse_dx) > 3 * sensitivity) {
        push_key(k.mouse_dx > 0 ? key::kRight : key::kLeft);
        k.mouse_dx = 0;
    } else if (std::abs(k.mouse_dy) > sensitivity) {
        push_key(k.mouse_dy > 0 ? key::kDown : key::kUp);
        k.mouse_dy = 0;
    }
}

}  // namespace

KeyboardState& keyboard_state() {
    return state();
}
void reset_keyboard() {
    state() = KeyboardState{};
}

void push_key_byte(uint8_t b) {
    KeyboardState& k = state();
    if (k.count < kTypeaheadSize) k.queue[k.count++] = b;
}

void push_key(uint16_t code) {
    if (key::is_scan_key(code)) {
        push_key_byte(0);
        push_key_byte(static_cast<uint8_t>(code >> 8));
    } else {
        push_key_byte(static_cast<uint8_t>(code));
    }
}

void flush_typeahead() {
    state().count = 0;
}

int get_key_byte() {
    // Output still held back has to be on the screen before the wait for a key.
    flush_screen();
    if (state().count > 0) return pop_queue();
    platform::Terminal& t = platform::terminal();
    while (true) {
        bool mouse = mouse_active();
        std::optional<platform::InputEvent> e = t.read_input(-1);
        if (!e) continue;
        switch (e->kind) {
            case platform::InputEvent::Key:
                return first_byte(e->key);
            case platform::InputEvent::LeftButton:
                if (mouse) return key::kSpace;
                break;
            case platform::InputEvent::RightButton:
                if (mouse) return key::kEnter;
                break;
            case platform::InputEvent::WheelUp:
                if (mouse) return first_byte(key::kUp);
                break;
            case platform::InputEvent::WheelDown:
                if (mouse) return first_byte(key::kDown);
                break;
            case platform::InputEvent::Motion:
                if (mouse) {
                    add_motion(e->dx, e->dy);
                    // The arrow just queued is two bytes: its 0 goes out now, its scan code on the
                    // next call.
                    if (state().count > 0) return pop_queue();
                }
                break;
            case platform::InputEvent::Resize:
                follow_window_size();
                flush_screen();
                break;
        }
    }
}

uint16_t read_key() {
    // From a script there is no one to press a key: a key wait goes on at once
    // (the answers themselves come as lines, script_input.h).
    if (platform::script_input()) return key::kEnter;
    int b = get_key_byte();
    if (b != 0) return static_cast<uint16_t>(b);
    uint16_t code = static_cast<uint16_t>(get_key_byte() << 8);
    const Settings& s = settings();
    if (s.invert_page_keys) {
        if (code == key::kPgUp)
            code = key::kPgDn;
        else if (code == key::kPgDn)
            code = key::kPgUp;
    }
    if (s.ibm_function_keys && code >= key::kF2 && code <= key::kF9) {
        // Pressed F2..F9 -> returned.
        static constexpr uint16_t kIbm[8] = {key::kF6, key::kF2, key::kF7, key::kF3,
                                             key::kF8, key::kF4, key::kF9, key::kF5};
        // Neighbouring function keys differ by 0x100, so F4 gives index 2 and comes back as F7.
        code = kIbm[(code - key::kF2) >> 8];
    }
    return code;
}

int alt_letter(uint16_t code) {
    if (code & 0xFF) return -1;
    int scan = code >> 8;
    static const char* const kRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int kFirst[3] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        // Scan code 0x20 is 16 past the first row's start, too far for its 10 letters, but 2 into
        // the second: D, index 3.
        int i = scan - kFirst[r];
        int len = r == 0 ? 10 : r == 1 ? 9 : 7;
        if (i >= 0 && i < len) return kRows[r][i] - 'A';
    }
    return -1;
}

bool poll_key(uint16_t& code) {
    if (state().count > 0) {
        code = read_key();
        return true;
    }
    flush_screen();
    std::optional<platform::InputEvent> e = platform::terminal().read_input(0);
    if (!e || e->kind != platform::InputEvent::Key) return false;
    // Going through the queue and read_key gives a polled key the same translations as a waited
    // one.
    push_key(e->key);
    code = read_key();
    return true;
}

void say_what(int message_flags) {
    flush_typeahead();
    // Keys typed before the message must not answer it, so waiting events are read and dropped
    // until none is left.
    while (platform::terminal().read_input(0)) {
    }
    show_message("What?", message_flags);
}

}  // namespace tv
