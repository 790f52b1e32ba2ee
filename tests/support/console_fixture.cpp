/*
 * Puts a headless terminal and a fresh 80 by 25 screen under a test, then answers questions about
 * the text and colours in the screen cells.
 */
#include "console_fixture.h"

#include "app/reset_state.h"
#include "console/screen.h"

namespace tv::test {

platform::HeadlessTerminal& use_headless(uint16_t method) {
    auto t = std::make_unique<platform::HeadlessTerminal>();
    // Taken before the move; the object itself stays put, so the reference holds while the
    // terminal is installed.
    platform::HeadlessTerminal& ref = *t;
    platform::set_terminal(std::move(t));
    // Must precede the lines below, whose settings and screen state it would otherwise wipe.
    reset_all_state();
    settings().method = method;
    set_screen_method(method, 80, 25);
    screen_state().startup_method = method;
    apply_colours(false);
    clear_screen();
    return ref;
}

std::string ConsoleTest::row(int y) const {
    return screen_row(y);
}

namespace {
std::string whole_screen() {
    std::string all;
    const ScreenState& s = screen_state();
    for (int y = 0; y < s.height; ++y) {
        std::string r = screen_row(y);
        // Equal row lengths keep columns aligned, and a search can match text running on into the
        // next row.
        r.resize(static_cast<size_t>(s.width), ' ');
        all += r;
    }
    return all;
}
}  // namespace

bool ConsoleTest::screen_has(const std::string& text) const {
    return whole_screen().find(text) != std::string::npos;
}

int ConsoleTest::screen_count(const std::string& text) const {
    std::string all = whole_screen();
    int n = 0;
    // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) ++n;
    return n;
}

int ConsoleTest::attr_at(int x, int y) const {
    const ScreenState& s = screen_state();
    // The attribute is the cell's high byte: 0x1F41 gives 0x1F.
    return s.vram[static_cast<size_t>(y) * s.width + x] >> 8;
}

}  // namespace tv::test
