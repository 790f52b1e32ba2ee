/*
 * Feeds the bytes a Renderer writes into a model terminal and compares the model cell by cell with
 * the wanted frame, so most tests fix what is shown and not which escape sequences are sent. A
 * Frame holds the wanted cells and cursor, render() turns it into output bytes and expect_shows()
 * does the comparing. The Renderer sends only what differs from its last frame, so a model has to
 * be fed each output in order until the whole frame is sent anew. A few tests also look at the
 * size of the output or its cursor moves.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ansi_screen.h"
#include "platform/terminal/cp437.h"

namespace tv::platform {
namespace {

using test::AnsiScreen;

constexpr int kWidth = 80, kHeight = 25;

// The attribute is the high byte and the character the low one: cell(0x1E, 'X') is 0x1E58.
Cell cell(uint8_t attribute, uint8_t ch) {
    return static_cast<Cell>(attribute << 8 | ch);
}

struct Frame {
    std::vector<Cell> cells = std::vector<Cell>(kWidth * kHeight, cell(0x07, ' '));
    int cursor_x = 0, cursor_y = 0;
    Cell& at(int x, int y) { return cells[y * kWidth + x]; }
    // There is no check of the right edge: text running past column 79 goes on in the next row,
    // and past the last cell it would leave the vector.
    void write(int x, int y, uint8_t attribute, std::string_view text) {
        for (char c : text) at(x++, y) = cell(attribute, static_cast<uint8_t>(c));
    }
};

// What a cell must look like on the terminal.
test::ScreenCell expected(Cell c, Palette palette, Charset charset) {
    const uint8_t attribute = c >> 8;
    // Under Monochrome the attribute 0x00 displays nothing, so the terminal must hold a blank
    // there whatever the low byte is.
    const uint8_t ch = shows_character(attribute, palette) ? (c & 0xFF) : ' ';
    const char32_t glyph =
        charset == Charset::Utf8 ? cp437_to_unicode(ch) : static_cast<char32_t>(cp437_to_ascii(ch));
    return {glyph, sgr_for_attribute(attribute, palette)};
}

// Checks that the model screen shows the frame cell for cell, with the cursor.
void expect_shows(const AnsiScreen& screen, const Frame& f, Palette palette, Charset charset) {
    EXPECT_EQ(screen.faults(), "");
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them. It
            // returns from this helper only, and the calling test runs on.
            ASSERT_EQ(screen.at(x, y), expected(f.cells[y * kWidth + x], palette, charset))
                << "cell " << x << "," << y;
        }
    }
    EXPECT_EQ(screen.cursor_x(), f.cursor_x);
    EXPECT_EQ(screen.cursor_y(), f.cursor_y);
    EXPECT_TRUE(screen.cursor_visible());
}

// A menu box: box drawing and text in three attributes.
Frame menu_frame() {
    Frame f;
    // A corner, 38 bars and a corner make the box 40 wide, from column 20 to 59.
    f.write(20, 3, 0x1F, "\xC9" + std::string(38, '\xCD') + "\xBB");
    for (int y = 4; y < 12; ++y) {
        f.write(20, y, 0x1F, "\xBA" + std::string(38, ' ') + "\xBA");
    }
    f.write(20, 12, 0x1F, "\xC8" + std::string(38, '\xCD') + "\xBC");
    f.write(24, 5, 0x1E, "S");
    f.write(25, 5, 0x1F, "tart Indexing");
    f.write(24, 6, 0x70, " Quit            ");
    f.cursor_x = 24;
    f.cursor_y = 6;
    return f;
}

// The output of each call goes into a fresh string, so a test can measure what one frame cost.
std::string render(Renderer& r, const Frame& f, Palette palette = Palette::Colour) {
    std::string out;
    r.render(f.cells.data(), kWidth, kHeight, f.cursor_x, f.cursor_y, palette, out);
    return out;
}

TEST(Renderer, FirstFrameDrawsEverythingAndAnUnchangedFrameSendsNothing) {
    for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
        Renderer r(charset);
        AnsiScreen screen(kWidth, kHeight);
        const Frame f = menu_frame();
        screen.feed(render(r, f));
        expect_shows(screen, f, Palette::Colour, charset);
        // Cells, cursor and palette are those just sent, so not even a cursor move may follow.
        EXPECT_EQ(render(r, f), "");
    }
}

TEST(Renderer, OneChangedCellSendsAFewBytes) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f = menu_frame();
    screen.feed(render(r, f));
    f.at(40, 8) = cell(0x1E, 'X');
    const std::string out = render(r, f);
    screen.feed(out);
    expect_shows(screen, f, Palette::Colour, Charset::Utf8);
    // Enough for a move, a colour change, the glyph and the cursor's return, but far too little
    // for 2000 cells.
    EXPECT_LT(out.size(), 40u) << out;
}

TEST(Renderer, NeighbouringChangesNeedNoCursorMoveBetweenThem) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f;
    // The cursor rests in the far corner, so returning to it after the changes takes a move of its
    // own.
    f.cursor_x = 79;
    f.cursor_y = 24;
    screen.feed(render(r, f));
    f.write(10, 5, 0x07, "abc");  // a run
    f.write(15, 5, 0x07, "de");   // after a short gap, rewritten rather than moved over
    const std::string out = render(r, f);
    screen.feed(out);
    expect_shows(screen, f, Palette::Colour, Charset::Utf8);
    // One move to the run and one to the cursor.
    size_t moves = 0;
    // H ends the cursor position sequence. The text written is all lower case, so none of its
    // letters is counted.
    for (size_t i = 0; (i = out.find("H", i)) != std::string::npos; ++i) ++moves;
    EXPECT_EQ(moves, 2u) << out;
}

// Random frames, each a random set of changes to the last, in both palettes and
// character sets: the terminal must show every frame exactly.  This walks the
// pen tracking (gaps, next-row moves, the right margin and the bottom-right cell).
TEST(Renderer, RandomChangesAlwaysLeaveTheTerminalShowingTheFrame) {
    // The fixed seed repeats the same frames on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(1234);
    for (Palette palette : {Palette::Colour, Palette::Monochrome}) {
        for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
            Renderer r(charset);
            AnsiScreen screen(kWidth, kHeight);
            Frame f = menu_frame();
            for (int frame = 0; frame < 60; ++frame) {
                const int changes = std::uniform_int_distribution<int>(0, 200)(random);
                for (int i = 0; i < changes; ++i) {
                    const int x = std::uniform_int_distribution<int>(0, kWidth - 1)(random);
                    const int y = std::uniform_int_distribution<int>(0, kHeight - 1)(random);
                    const int run = std::uniform_int_distribution<int>(1, 6)(random);
                    // Few attributes, so that gaps of equal looks occur.
                    const uint8_t attribute = "\x07\x0F\x70\x01\x1E\x00\x87"[random() % 7];
                    // The run is cut at the right margin, since at() would carry it into the next
                    // row.
                    for (int k = 0; k < run && x + k < kWidth; ++k) {
                        f.at(x + k, y) = cell(attribute, static_cast<uint8_t>(random()));
                    }
                }
                f.cursor_x = std::uniform_int_distribution<int>(0, kWidth - 1)(random);
                f.cursor_y = std::uniform_int_distribution<int>(0, kHeight - 1)(random);
                screen.feed(render(r, f, palette));
                expect_shows(screen, f, palette, charset);
                // A failed ASSERT leaves only expect_shows(), so the test has to stop here itself
                // or later frames would pile up further failures.
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

TEST(Renderer, ControlBytesInCellsShowAsTheirGlyphs) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f;
    // The length is given because the tenth byte is a zero, where a string built from the bare
    // literal would end.
    f.write(0, 0, 0x07, std::string("\x1B[2J\x07\x0A\x0D\x08\x7F\x00", 10));
    screen.feed(render(r, f));
    EXPECT_EQ(screen.faults(), "");  // no raw control byte reached the terminal
    EXPECT_EQ(screen.row_text(0).substr(0, 10), U"←[2J•◙♪◘⌂ ");
}

TEST(Renderer, SmallTerminalShowsWhatFitsAndSaysSo) {
    Renderer r(Charset::Utf8);
    r.set_terminal_size(70, 20);
    AnsiScreen small(70, 20);
    const Frame f = menu_frame();
    small.feed(render(r, f));
    EXPECT_EQ(small.faults(), "");
    // The last of the 20 rows holds the message, so rows 0 to 18 are compared. The frame is still
    // indexed by its own width of 80.
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 70; ++x) {
            ASSERT_EQ(small.at(x, y),
                      expected(f.cells[y * kWidth + x], Palette::Colour, Charset::Utf8));
        }
    }
    EXPECT_EQ(small.row_text(19).substr(0, 39), U"Terminal is 70x20; TALLYVOL needs 80x25");

    // Grown back: everything is drawn again.
    r.set_terminal_size(kWidth, kHeight);
    // The new model starts without the earlier output, so a cell the Renderer wrongly took as
    // already shown would be missing.
    AnsiScreen full(kWidth, kHeight);
    full.feed(render(r, f));
    expect_shows(full, f, Palette::Colour, Charset::Utf8);
}

TEST(Renderer, RedrawAndInvalidateSendTheWholeFrameAgain) {
    Renderer r(Charset::Utf8);
    const Frame f = menu_frame();
    render(r, f);
    for (int way = 0; way < 2; ++way) {
        AnsiScreen screen(kWidth, kHeight);  // a terminal that lost its contents
        std::string out;
        if (way == 0) {
            // redraw() is given no frame, so it has to send the last one from what the Renderer
            // kept.
            r.redraw(out);
        } else {
            r.invalidate();
            out = render(r, f);
        }
        screen.feed(out);
        expect_shows(screen, f, Palette::Colour, Charset::Utf8);
    }
}

TEST(Renderer, PaletteChangeRedrawsInTheNewLooks) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    const Frame f = menu_frame();
    screen.feed(render(r, f, Palette::Colour));
    // The cells are the same and only their looks differ, so comparing cell values alone would
    // wrongly send nothing.
    screen.feed(render(r, f, Palette::Monochrome));
    expect_shows(screen, f, Palette::Monochrome, Charset::Utf8);
}

TEST(Renderer, CursorOutsideTheGridIsHidden) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f;
    // Row 25 is one below the last row, 24.
    f.cursor_y = kHeight;
    screen.feed(render(r, f));
    EXPECT_FALSE(screen.cursor_visible());
    f.cursor_y = 3;
    screen.feed(render(r, f));
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_y(), 3);
}

}  // namespace
}  // namespace tv::platform
