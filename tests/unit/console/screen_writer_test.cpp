// The screen writer on the headless terminal: mark-up, scrolling, clearing,
// positions, the "DOS" console stream and the prompt route.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/screen.h"
#include "console_fixture.h"

namespace tv {
namespace {

using test::ConsoleTest;

TEST_F(ConsoleTest, FormFeedHighlightsAndTabRestoresTheAttributeOfTheTextStart) {
    select_role(kRoleStatus);  // the attribute current when the text starts
    write_text("\fY\tes", kToScreen);
    EXPECT_EQ(row(0), "Yes");
    EXPECT_EQ(attr_at(0, 0), role_attribute(kRoleHighlight));
    EXPECT_EQ(attr_at(1, 0), role_attribute(kRoleStatus));
    EXPECT_EQ(attr_at(2, 0), role_attribute(kRoleStatus));
}

TEST_F(ConsoleTest, LineMarkupStartsLinesAndIndentsWrappedOnes) {
    settings().wrap_indent = 3;
    write_text("ab\ncd\001ef\vgh", kToScreen);
    EXPECT_EQ(row(0), "ab");
    EXPECT_EQ(row(1), "cd");
    EXPECT_EQ(row(2), "   ef");
    EXPECT_EQ(row(3), "gh");
    write_text("\vij", kToScreen);  // after text a vertical tab starts a new line
    goto_xy(0, 5);
    write_text("\vkl", kToScreen);  // at column 0 it does not
    EXPECT_EQ(row(4), "ij");
    EXPECT_EQ(row(5), "kl");
    EXPECT_EQ(row(6), "");
}

TEST_F(ConsoleTest, ScrollingMovesOnlyTheRowsBelowTheScrollTop) {
    ScreenState& s = screen_state();
    for (int y = 0; y < 25; ++y) {
        goto_xy(0, y);
        write_text(("row" + std::to_string(y)).c_str(), kToScreen);
    }
    s.scroll_top = 5;
    s.menu_drawn = true;
    goto_xy(0, 24);
    newline(kToScreen);
    EXPECT_EQ(row(4), "row4");  // the menu rows stay
    EXPECT_EQ(row(5), "row6");  // the rest moved up by one
    EXPECT_EQ(row(23), "row24");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(cursor_row(), 24);
    EXPECT_TRUE(s.menu_drawn);

    s.scroll_top = 0;
    newline(kToScreen);
    EXPECT_EQ(row(0), "row1");
    EXPECT_FALSE(s.menu_drawn);  // a scroll of the whole screen asks for a redraw
}

TEST_F(ConsoleTest, AWriteLongerThanTheScreenScrollsUntilItFitsAndStaysInside) {
    screen_state().scroll_top = 20;
    goto_xy(0, 24);
    std::string text(500, 'x');
    write_text(text.c_str(), kToScreen);  // must not write outside video memory
    for (int y = 0; y < 20; ++y) EXPECT_EQ(row(y), "") << y;
    EXPECT_EQ(row(23), std::string(80, 'x'));
    EXPECT_LE(cursor_row(), 24);
    write_field(300, "wide", kToScreen);
    EXPECT_LE(cursor_row(), 24);
}

TEST_F(ConsoleTest, ClearScreenResetsCursorScrollTopAndMessageRows) {
    ScreenState& s = screen_state();
    write_text("text", kToScreen);
    s.scroll_top = s.next_message_row = s.below_box_row = 7;
    s.menu_drawn = s.action_area_written = true;
    clear_screen();
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(s.offset, 0);
    EXPECT_EQ(s.scroll_top + s.next_message_row + s.below_box_row, 0);
    EXPECT_FALSE(s.menu_drawn || s.action_area_written);
}

TEST_F(ConsoleTest, PositionsAreClampedToTheGrid) {
    goto_xy(10, 40);
    EXPECT_EQ(cursor_row(), 24);
    EXPECT_EQ(cursor_col(), 10);
    goto_xy(-5, -5);
    EXPECT_EQ(screen_state().offset, 0);
    goto_xy(500, 3);
    EXPECT_EQ(cursor_col(), 79);
}

TEST_F(ConsoleTest, ScreensSmallerThan80By24AreTakenAs80By24) {
    set_screen_method(kMethodVga, 40, 10);
    EXPECT_EQ(screen_state().width, 80);
    EXPECT_EQ(screen_state().height, 24);
    EXPECT_EQ(screen_state().centre, 40);
}

TEST_F(ConsoleTest, FieldsNumbersAndSpaces) {
    write_field(6, "abcdefgh", kToScreen);
    write_text("|", kToScreen);
    write_field(5, nullptr, kToScreen);
    write_text("|", kToScreen);
    write_number(-42, 6, kToScreen);
    write_number(7, -4, kToScreen);
    write_text("|", kToScreen);
    write_long(4000000000L, 12, kToScreen);  // a 32-bit signed value
    EXPECT_EQ(row(0), "abcdef|     |   -427   |  -294967296");
    write_spaces(-3, kToScreen);
    EXPECT_EQ(cursor_col(), 36 - 3);
}

TEST_F(ConsoleTest, BoxHasDoubleFrameAndShadow) {
    clear_screen();
    draw_box(-10, 0, 9, 4);
    EXPECT_EQ(row(0), std::string(30, ' ') + "\xC9" + std::string(18, '\xCD') + "\xBB");
    EXPECT_EQ(row(2).substr(30), "\xBA" + std::string(18, ' ') + "\xBA");
    EXPECT_EQ(row(4).substr(30), "\xC8" + std::string(18, '\xCD') + "\xBC");
    EXPECT_EQ(attr_at(50, 2), 0);  // shadow right of the frame
    EXPECT_EQ(attr_at(32, 5), 0);  // shadow below, two columns in
    EXPECT_NE(attr_at(31, 5), 0);
    EXPECT_EQ(screen_state().below_box_row, 6);
}

TEST_F(ConsoleTest, PaintingChangesAttributesNotCharacters) {
    write_text("menu item", kToScreen);
    goto_xy(0, 0);
    paint_bar(4);
    EXPECT_EQ(row(0), "menu item");
    EXPECT_EQ(attr_at(3, 0), role_attribute(kRoleSelector));
    EXPECT_EQ(attr_at(4, 0), role_attribute(kRoleNormal));
    paint_normal(4);
    EXPECT_EQ(attr_at(3, 0), role_attribute(kRoleNormal));
}

// A sink that only knows runs and line ends is given a whole entry's lines as
// runs and line ends, whatever the line feeds are next to.
TEST(OutputSinkLines, LineFeedsBecomeNewLinesBetweenRuns) {
    class Recorder : public OutputSink {
      public:
        std::string calls;
        void put_char(char c) override { calls += std::string("c") + c; }
        void put_text(const char* text, size_t n) override {
            calls += "[" + std::string(text, n) + "]";
        }
        void wrapped_line() override { calls += "W"; }
        void new_line() override { calls += "N"; }
    };
    struct Case {
        const char* text;
        const char* calls;
    } cases[] = {
        {"ab\n  cd", "[ab]N[  cd]"},
        {"\n\nx", "[]N[]N[x]"},
        {"ab\n", "[ab]N"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.put_lines(c.text, std::strlen(c.text));
        EXPECT_EQ(r.calls, c.calls) << c.text;
    }
}

TEST(RoleAttributes, MapAnsiColoursToPcBitsAndModes) {
    test::use_headless();
    Settings& s = settings();
    // Role 0: yellow (ANSI 3) on blue (ANSI 4), mode 3 (bright and blinking).
    s.colours[0] = 3;
    s.colours[5] = 3;
    s.colours[10] = 4;
    EXPECT_EQ(role_attribute(0), 0x06 + 0x10 + 0x88);
    // The defaults: white on black, bright white, black on white, black on magenta.
    reset_settings();
    EXPECT_EQ(role_attribute(0), 0x07);
    EXPECT_EQ(role_attribute(1), 0x0F);
    EXPECT_EQ(role_attribute(2), 0x70);
    EXPECT_EQ(role_attribute(3), 0x50);
}

class DosMethodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        term = &test::use_headless(kMethodDos);
        term->clear_stream();
    }
    platform::HeadlessTerminal* term = nullptr;
};

TEST_F(DosMethodTest, SendsAnsiSequencesForScreenOperations) {
    clear_screen();
    goto_xy(4, 2);
    write_text("hi", kToScreen);
    newline(kToScreen);
    clear_to_eol();
    cursor_right(3);
    EXPECT_EQ(term->stream(), "\033[H\033[2J\033[3;5Hhi\n\033[K\033[3C");
    EXPECT_EQ(cursor_row(), 3);
}

TEST_F(DosMethodTest, RoleColoursAndModeSequence) {
    settings().colours[1] = 3;   // highlights: bright and blinking
    settings().colours[6] = 2;   // green
    settings().colours[11] = 4;  // on blue
    settings().colours[9] = 6;   // border foreground cyan
    select_role(kRoleHighlight);
    settings().use_color = 1;
    apply_colours(true);
    EXPECT_EQ(term->stream(), "\033[0;1;5;32;44;56m\033[=3h");
}

TEST_F(DosMethodTest, BoxesAndBarsDrawNothing) {
    draw_box(-10, 0, 9, 4);
    paint_bar(5);
    paint_shadow(5);
    EXPECT_EQ(term->stream(), "");
    EXPECT_EQ(screen_state().below_box_row, 5);
}

TEST_F(DosMethodTest, TextBytesNeverTravelAsControlBytes) {
    // A comment read from a disk that holds an escape sequence: it must reach the
    // terminal as text (shown as glyphs), never as a sequence the terminal obeys.
    write_text("evil\033[2J\033]0;owned\007comment", kToScreen);
    EXPECT_EQ(term->control().find('\033'), std::string::npos);
    EXPECT_NE(term->stream().find("evil\033[2J"), std::string::npos);
}

TEST_F(DosMethodTest, ScrollingAtTheBottomAsksForAMenuRedraw) {
    screen_state().menu_drawn = true;
    screen_state().scroll_top = 5;
    goto_xy(0, 24);
    newline(kToScreen);
    EXPECT_FALSE(screen_state().menu_drawn);
    EXPECT_EQ(cursor_row(), 24);
}

TEST_F(ConsoleTest, PromptRouteAnnouncesPromptsAndKeepsTheCursorRight) {
    settings().prompts_for_readers = 1;
    write_text("menu ", kToScreen);
    write_prompt("Enter \fname\t: ");
    write_text("rest", kToScreen);
    EXPECT_EQ(term->prompts(), "Enter name: ");
    EXPECT_EQ(row(0), "menu Enter name: rest");
    EXPECT_EQ(cursor_col(), 21);
    settings().prompts_for_readers = 0;
    write_prompt("quiet");
    EXPECT_EQ(term->prompts(), "Enter name: ");
}

}  // namespace
}  // namespace tv
