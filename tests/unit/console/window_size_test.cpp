// The screen follows the terminal window's size: at set-up, after a resize, and
// with the sizes typed in the display settings cut to the window.
#include <gtest/gtest.h>

#include "console/display.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console_fixture.h"

namespace tv {
namespace {

using test::ConsoleTest;

// Checks the screen size that comes out of the terminal window, the typed size and the least
// screen. The parameterised cases set a window and the two settings fields, run display_setup once
// and compare both the screen state and the settings with the expected size. Two further tests
// cover a terminal that was given no window size and a window that changes while read_key waits,
// where the text already on the screen must survive.
struct SizeCase {
    const char* what;
    int window_columns, window_rows;
    bool typed;
    int typed_width, typed_height;
    int width, height;  // the screen in force
};

class WindowSizeTest : public ConsoleTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, SetUpGivesTheScreenInForce) {
    const SizeCase& c = GetParam();
    term->set_window_size(c.window_columns, c.window_rows);
    // A size change queues a Resize event, so the queue is emptied to leave display_setup alone to
    // settle the size.
    term->clear_input();
    settings().menu_screen_width = static_cast<uint16_t>(c.typed_width);
    settings().menu_screen_height = static_cast<uint16_t>(c.typed_height);
    // The flag decides whether the menu size counts: in a 120x40 window, 80x25 without it gives
    // 120x40, while 100x30 with it gives 100x30.
    screen_state().size_typed = c.typed;
    display_setup(kMethodVga);
    EXPECT_EQ(screen_state().width, c.width);
    EXPECT_EQ(screen_state().height, c.height);
    EXPECT_EQ(settings().screen_width, c.width);
    EXPECT_EQ(settings().screen_height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowSizeTest,
    ::testing::Values(SizeCase{"most terminals", 80, 24, false, 80, 25, 80, 24},
                      SizeCase{"a large window", 120, 40, false, 80, 25, 120, 40},
                      SizeCase{"below the least screen", 70, 20, false, 80, 25, 80, 24},
                      SizeCase{"typed, within the window", 120, 40, true, 100, 30, 100, 30},
                      SizeCase{"typed, larger than the window", 120, 40, true, 132, 50, 120, 40},
                      SizeCase{"typed below the least", 120, 40, true, 80, 10, 80, 24}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "most terminals" becomes
        // "most_terminals".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(ConsoleTest, WithoutAWindowSizeTheTypedSizeHolds) {
    settings().menu_screen_width = 100;
    settings().menu_screen_height = 30;
    display_setup(kMethodVga);
    EXPECT_EQ(screen_state().width, 100);
    EXPECT_EQ(screen_state().height, 30);
}

TEST_F(ConsoleTest, AResizeWhileWaitingForAKeyKeepsTheScreenAndEndsTheTypedSize) {
    term->set_window_size(80, 24);
    term->clear_input();
    display_setup(kMethodVga);
    write_text("Main menu", kToScreen);
    goto_xy(0, 23);
    write_text("bottom", kToScreen);
    // Set by hand so that the check after read_key shows the resize cleared it.
    screen_state().size_typed = true;

    term->set_window_size(120, 40);  // the Resize event, then a key
    term->type("x");
    EXPECT_EQ(read_key(), 'x');
    EXPECT_FALSE(screen_state().size_typed);
    EXPECT_EQ(screen_state().width, 120);
    EXPECT_EQ(screen_state().height, 40);
    EXPECT_EQ(settings().menu_screen_height, 40);
    EXPECT_EQ(term->width(), 120);  // the resized screen was shown
    EXPECT_EQ(term->height(), 40);
    EXPECT_EQ(row(0), "Main menu");
    EXPECT_EQ(row(23), "bottom");

    // The columns follow the window to 90, but 20 rows are raised to 24, which keeps row 23 and
    // its text on the screen.
    term->set_window_size(90, 20);
    term->type("y");
    EXPECT_EQ(read_key(), 'y');
    EXPECT_EQ(screen_state().width, 90);
    EXPECT_EQ(screen_state().height, 24);
    EXPECT_EQ(row(0), "Main menu");
    EXPECT_EQ(row(23), "bottom");
}

}  // namespace
}  // namespace tv
