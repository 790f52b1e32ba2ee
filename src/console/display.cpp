/*
 * Settles the display method and the screen size and passes both to the screen. display_setup()
 * does the whole job, detecting the method when asked to, while follow_window_size() only takes
 * over a new window size. Both go through fit_sizes_to_window(), which works on the sizes in the
 * settings, so it has to run before these are handed on.
 */
#include "console/display.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "console/screen.h"
#include "core/settings.h"
#include "platform/host.h"
#include "platform/terminal/terminal.h"

namespace tv {

namespace {

constexpr int kLeastWidth = 80, kLeastHeight = 24;  // every menu fits

// The window's size, not below the least screen.
std::optional<platform::WindowSize> window_screen_size() {
    auto w = platform::terminal().window_size();
    if (!w) return std::nullopt;
    return platform::WindowSize{std::max(w->columns, kLeastWidth), std::max(w->rows, kLeastHeight)};
}

// The sizes in force for the window: the typed ones cut to it, or the window's.
void fit_sizes_to_window() {
    Settings& s = settings();
    auto w = window_screen_size();
    // With no window size to go by, the sizes in the settings stand.
    if (!w) return;
    auto fit = [](uint16_t value, int least, int window) {
        return static_cast<uint16_t>(std::clamp<int>(value, least, window));
    };
    // Typed sizes are cut without touching the menu sizes. A width of 132 in a window of 100
    // columns gives 100; a window of 60 columns counts as 80.
    if (screen_state().size_typed) {
        s.screen_width = fit(s.screen_width, kLeastWidth, w->columns);
        s.screen_height = fit(s.screen_height, kLeastHeight, w->rows);
    } else {
        s.screen_width = s.menu_screen_width = static_cast<uint16_t>(w->columns);
        s.screen_height = s.menu_screen_height = static_cast<uint16_t>(w->rows);
    }
}

}  // namespace

// TVLDISP overrides detection by its first letter, in either case; an empty or unknown value means
// DOS.
uint16_t detect_method() {
    if (auto disp = platform::env("TVLDISP")) {
        switch (std::toupper(static_cast<unsigned char>(disp->empty() ? ' ' : (*disp)[0]))) {
            case 'C':
                return kMethodCga;
            case 'E':
                return kMethodEga;
            case 'M':
                return kMethodMda;
            case 'V':
                return kMethodVga;
            default:
                return kMethodDos;
        }
    }
    platform::Terminal& t = platform::terminal();
    if (!t.is_screen()) return kMethodDos;
    // Colour is only ever switched on here; a terminal without it leaves the setting as it was.
    if (t.has_colour()) settings().use_color = 1;
    return kMethodVga;
}

void display_setup(int method) {
    Settings& s = settings();
    ScreenState& screen = screen_state();
    // A negative method asks for detection, and only then are the startup values recorded.
    if (method < 0) {
        method = detect_method();
        screen.startup_method = static_cast<uint16_t>(method);
        screen.startup_segment = method == kMethodDos ? 0 : method == kMethodMda ? 0xB000 : 0xB800;
    }
    if (method > kMethodVga) method = kMethodDos;
    s.method = s.menu_method = static_cast<uint16_t>(method);
    // Starts again from the menu sizes, as an earlier fit may have cut the ones in force.
    s.screen_height = s.menu_screen_height;
    s.screen_width = s.menu_screen_width;
    fit_sizes_to_window();
    set_screen_method(s.method, s.screen_width, s.screen_height);
    s.video_segment = screen.segment;
    // The BIOS screen-size call has no counterpart on a terminal: its values are
    // kept and nothing is called.
    apply_colours(true);
    select_role(kRoleNormal);
}

void follow_window_size() {
    ScreenState& screen = screen_state();
    // Must come before the fit, which would otherwise keep to the typed size.
    screen.size_typed = false;
    fit_sizes_to_window();
    const Settings& s = settings();
    resize_screen(s.screen_width, s.screen_height);
}

}  // namespace tv
