/*
 * Drives a DosStream through control, which lets escape sequences through but drops the screen
 * mode ones, through text, which turns every byte into a visible glyph, and through glyph. Each
 * call appends to the caller's string. The stream remembers an unfinished sequence between calls,
 * so tests of split input must keep using one object. AnsiScreen then judges whether the text
 * output is harmless to a terminal.
 */
#include "platform/terminal/dos_stream.h"

#include <gtest/gtest.h>

#include "ansi_screen.h"
#include "platform/terminal/glyph.h"

namespace tv::platform {
namespace {

std::string control(DosStream& s, std::string_view bytes) {
    std::string out;
    s.control(bytes.data(), bytes.size(), out);
    return out;
}

std::string text(DosStream& s, std::string_view bytes) {
    std::string out;
    s.text(bytes.data(), bytes.size(), out);
    return out;
}

TEST(DosStream, ScreenModeSequenceIsDroppedAndOthersPass) {
    struct Case {
        const char* in;
        const char* out;
    };
    // What is dropped is ESC [ = with a short number and a final h or l. In the fourth row it sits
    // amid other sequences, and those on both sides must come through whole.
    const Case cases[] = {
        {"\033[=3h", ""},
        {"\033[=2h", ""},
        {"\033[=7l", ""},
        {"\033[H\033[2J\033[=3h\033[0;1;1;37;44;57m", "\033[H\033[2J\033[0;1;1;37;44;57m"},
        {"\033[=3x", "\033[=3x"},          // not the mode sequence
        {"\033[=12345h", "\033[=12345h"},  // no such mode
        {"\033[5;10H\r\n\b\a", "\033[5;10H\r\n\b\a"},
    };
    for (const Case& c : cases) {
        DosStream s(Charset::Utf8);
        // Every input starts with ESC; the + 1 keeps it out of the failure message, where the
        // terminal would act on it.
        EXPECT_EQ(control(s, c.in), c.out) << c.in + 1;
    }
}

TEST(DosStream, ScreenModeSequenceSplitOverCallsIsDropped) {
    DosStream s(Charset::Utf8);
    std::string out = control(s, "ab\033[");
    out += control(s, "=");
    out += control(s, "3h\033[K");
    EXPECT_EQ(out, "ab\033[K");
}

TEST(DosStream, GlyphsAreUtf8OrOneMarkPerColumnAfterWhatIsHeld) {
    // In Ascii the four marks are two for the wide U+6771, one for U+0142 and one for e with its
    // accent, so columns still line up. The UTF-8 literal is broken before "e" because the
    // compiler would read that letter as another hex digit of \x82.
    const struct {
        Charset charset;
        const char* out;
    } cases[] = {
        {Charset::Utf8,
         "\033[\xE6\x9D\xB1\xC5\x82"
         "e\xCC\x81"},
        {Charset::Ascii, "\033[????"},
    };
    for (const auto& c : cases) {
        DosStream s(c.charset);
        std::string out = control(s, "\033[");  // held: it may start a mode sequence
        for (Glyph g : {make_glyph(U'\u6771'), make_glyph(U'\u0142'), make_glyph(U'e', 0x301)})
            s.glyph(g, out);
        EXPECT_EQ(out, c.out);
    }
}

// The held ESC cannot start a mode sequence once text arrives, so it is released first and the
// order of the output is kept.
TEST(DosStream, HeldEscapeComesOutBeforeText) {
    DosStream s(Charset::Utf8);
    std::string out = control(s, "\033");
    out += text(s, "x");
    EXPECT_EQ(out, "\033x");
}

TEST(DosStream, EscapeInsideTextIsShownNotObeyed) {
    // The comment tries to clear the screen and set the window title. Its CR and LF must turn into
    // glyphs too, so all 28 characters stay on row 0 and the 29th cell compared is still blank.
    const std::string comment = "Great game \033[2J\033]0;owned\a\r\n!";
    for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
        DosStream s(charset);
        const std::string out = text(s, comment);
        EXPECT_EQ(out.find('\033'), std::string::npos);
        test::AnsiScreen screen(80, 2);
        screen.feed(out);
        EXPECT_EQ(screen.faults(), "");  // no control byte of any kind got through
        EXPECT_EQ(screen.row_text(0).substr(0, 29), charset == Charset::Utf8
                                                        ? U"Great game ←[2J←]0;owned•♪◙! "
                                                        : U"Great game <[2J<]0;owned.d#! ");
    }
}

TEST(DosStream, EveryTextByteBecomesAPrintableGlyph) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
        DosStream s(charset);
        // With a single row of 256 cells, a 257th would wrap and be recorded as a scroll.
        test::AnsiScreen screen(256, 1);
        const std::string out = text(s, all);
        screen.feed(out);
        EXPECT_EQ(screen.faults(), "");
        EXPECT_EQ(screen.cursor_x(), 255);  // one cell per byte, the last one pending
        if (charset == Charset::Ascii) {
            EXPECT_EQ(out.size(), 256u);
        }
    }
}

// The setting can change in mid-stream and applies from the next call on.
TEST(DosStream, LineFeedGetsAReturnOnlyWhenAsked) {
    DosStream s(Charset::Utf8);
    EXPECT_EQ(control(s, "a\nb"), "a\nb");
    s.set_line_feed_adds_return(true);
    EXPECT_EQ(control(s, "a\nb"), "a\r\nb");
}

}  // namespace
}  // namespace tv::platform
