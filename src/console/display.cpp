#include "console/display.h"

#include <cctype>

#include "console/screen.h"
#include "core/settings.h"
#include "platform/host.h"
#include "platform/terminal/terminal.h"

namespace tv {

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
    if (t.has_colour()) settings().use_color = 1;
    return kMethodVga;
}

void display_setup(int method) {
    Settings& s = settings();
    ScreenState& screen = screen_state();
    if (method < 0) {
        method = detect_method();
        screen.startup_method = static_cast<uint16_t>(method);
        screen.startup_segment = method == kMethodDos ? 0 : method == kMethodMda ? 0xB000 : 0xB800;
    }
    if (method > kMethodVga) method = kMethodDos;
    s.method = s.menu_method = static_cast<uint16_t>(method);
    s.screen_height = s.menu_screen_height;
    s.screen_width = s.menu_screen_width;
    set_screen_method(s.method, s.screen_width, s.screen_height);
    s.video_segment = screen.segment;
    // The BIOS screen-size call has no counterpart on a terminal: its values are
    // kept and nothing is called.
    apply_colours(true);
    select_role(kRoleNormal);
}

}  // namespace tv
