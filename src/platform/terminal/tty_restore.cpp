/*
 * Keeps the terminal's original modes and undoes the screen changes made since. save() fills the
 * static state and arms it, the setters record which screen modes are on, and restore() acts once
 * per arming. A stop goes through restore_for_stop() and rearm_after_continue(), which carry the
 * armed flag across it.
 */
#include "platform/terminal/tty_restore.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace tv::platform::tty_restore {
namespace {

constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
constexpr char kAttributesAndCursor[] = "\033[0m\033[?25h";
constexpr char kLeaveAlternateScreen[] = "\033[?1049l";

struct termios input_modes, output_modes;
int input_fd = -1, output_fd = -1;
volatile std::sig_atomic_t have_input = 0, have_output = 0;
volatile std::sig_atomic_t armed = 0, alternate_screen = 0, mouse_reporting = 0;
volatile std::sig_atomic_t armed_before_stop = 0;

void put(const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = write(output_fd, s, n);
        if (w <= 0) return;  // a signal handler must not wait on a stuck terminal
        s += w;
        n -= static_cast<size_t>(w);
    }
}

}  // namespace

void save(int in_fd, int out_fd) {
    if (!have_input && isatty(in_fd) && tcgetattr(in_fd, &input_modes) == 0) {
        input_fd = in_fd;
        have_input = 1;
    }
    if (!have_output && isatty(out_fd) && tcgetattr(out_fd, &output_modes) == 0) {
        output_fd = out_fd;
        have_output = 1;
    }
    if (output_fd < 0) output_fd = out_fd;
    armed = 1;
}

bool saved_input() {
    return have_input;
}
bool saved_output() {
    return have_output;
}
void set_alternate_screen(bool on) {
    alternate_screen = on;
}
void set_mouse_reporting(bool on) {
    mouse_reporting = on;
}
void arm(bool on) {
    armed = on;
}

void restore_for_stop() {
    // Copied first, since restore() clears armed.
    armed_before_stop = armed;
    restore();
}

void rearm_after_continue() {
    if (armed_before_stop) armed = 1;
    armed_before_stop = 0;
}

void restore() {
    if (!armed) return;
    // Cleared before any output, so that a signal handler calling restore() during this one
    // returns at once.
    armed = 0;
    if (have_output) {
        if (mouse_reporting) put(kMouseOff, sizeof kMouseOff - 1);
        put(kAttributesAndCursor, sizeof kAttributesAndCursor - 1);
        if (alternate_screen) put(kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
        // Waits until the sequences above are sent before the modes change.
        tcsetattr(output_fd, TCSADRAIN, &output_modes);
    }
    if (have_input) tcsetattr(input_fd, TCSANOW, &input_modes);
    // After a rearm these must be set again, or the next restore() leaves those modes on.
    mouse_reporting = 0;
    alternate_screen = 0;
}

}  // namespace tv::platform::tty_restore
