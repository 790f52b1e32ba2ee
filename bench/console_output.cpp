// The console layer's output: bytes the real renderer sends for the main menu
// drawn by the menu engine (a full redraw, then the selector bar moved one item),
// and the time to write 10,000 lines through the scrolling area below the menu.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/menu_engine.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/renderer.h"

using namespace tv;

namespace {

platform::HeadlessTerminal& fresh_console() {
    auto t = std::make_unique<platform::HeadlessTerminal>();
    platform::HeadlessTerminal& ref = *t;
    platform::set_terminal(std::move(t));
    reset_settings();
    reset_screen();
    settings().use_color = 1;
    set_screen_method(kMethodVga, 80, 25);
    apply_colours(false);
    return ref;
}

// Runs the main menu on the keys given, until they run out.
void draw_main_menu(platform::HeadlessTerminal& t, std::initializer_list<uint16_t> keys) {
    t.push_keys(keys);
    try {
        menu_do(kMainMenu, false);
    } catch (const platform::OutOfKeys&) {
    }
}

std::string render(platform::Renderer& r) {
    const ScreenState& s = screen_state();
    std::string out;
    r.render(s.vram.data(), s.width, s.height, cursor_col(), cursor_row(),
             platform::Palette::Colour, out);
    return out;
}

}  // namespace

int main() {
    platform::HeadlessTerminal& t = fresh_console();
    platform::Renderer renderer(platform::Charset::Utf8);
    draw_main_menu(t, {});
    size_t full = render(renderer).size();
    draw_main_menu(t, {key::kDown});
    size_t moved = render(renderer).size();
    std::printf("main menu, full redraw:           %6zu bytes\n", full);
    std::printf("main menu, selector bar moved:    %6zu bytes\n", moved);

    // 10,000 lines written below the menu box: each one scrolls the area.
    const int kLines = 10000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLines; ++i) {
        std::string line = "line " + std::to_string(i) + " of the listing below the menu";
        write_line(line.c_str(), kToScreen);
    }
    flush_screen();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("10000 lines through the scroll area: %8.2f ms (%.2f us a line)\n", ms,
                ms * 1000 / kLines);
    std::printf("menu kept above the area:         %s\n",
                screen_row(1).find("Tallyvol Main Menu") != std::string::npos ? "yes" : "NO");
    return 0;
}
