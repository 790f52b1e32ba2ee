// The renderer with glyphs beside the cells: characters of host text that code
// page 437 lacks, wide ones over two cells, against a model xterm.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ansi_screen.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/glyph.h"
#include "platform/terminal/renderer.h"

namespace tv::platform {
namespace {

using test::AnsiScreen;
using test::ScreenCell;

constexpr int kWidth = 80, kHeight = 25;

struct Frame {
    std::vector<Cell> cells = std::vector<Cell>(kWidth * kHeight, 0x0720);
    std::vector<Glyph> glyphs = std::vector<Glyph>(kWidth * kHeight, kNoGlyph);
    Cell& at(int x, int y) { return cells[y * kWidth + x]; }
    Glyph& glyph(int x, int y) { return glyphs[y * kWidth + x]; }
    Glyph glyph(int x, int y) const { return glyphs[y * kWidth + x]; }
    // A glyph as the screen writer stores it: '?' in its cell, a blank and the
    // right-half mark in the next for a wide one.
    void put(int x, int y, uint8_t attribute, Glyph g) {
        at(x, y) = static_cast<Cell>(attribute << 8 | '?');
        glyph(x, y) = g;
        if (glyph_columns(g) == 2 && x + 1 < kWidth) {
            at(x + 1, y) = static_cast<Cell>(attribute << 8 | ' ');
            glyph(x + 1, y) = kWideRight;
        }
    }
    bool pair(int x, int y) const {
        return x + 1 < kWidth && glyph_columns(glyph(x, y)) == 2 && glyph(x + 1, y) == kWideRight;
    }
};

std::string render(Renderer& r, const Frame& f, Palette palette = Palette::Colour) {
    std::string out;
    r.render(f.cells.data(), kWidth, kHeight, 0, 0, palette, out, f.glyphs.data());
    return out;
}

// What the terminal must show at a cell: a glyph where it stands whole, else the
// cell's own character (the stand-in).
ScreenCell expected(const Frame& f, int x, int y, Palette palette, Charset charset) {
    const Cell c = f.cells[y * kWidth + x];
    const uint8_t attribute = c >> 8;
    const SgrState look = sgr_for_attribute(attribute, palette);
    const bool shows = shows_character(attribute, palette);
    const Glyph g = f.glyph(x, y);
    const bool left_of_pair = x > 0 && f.pair(x - 1, y) && g == kWideRight;
    if (left_of_pair) {
        const Cell left = f.cells[y * kWidth + x - 1];
        const SgrState left_look = sgr_for_attribute(left >> 8, palette);
        if (charset == Charset::Utf8 && shows_character(left >> 8, palette))
            return {U' ', left_look, 0, true};
        return {charset == Charset::Utf8 || !shows_character(left >> 8, palette) ? U' ' : U'?',
                left_look};
    }
    if (f.pair(x, y) || glyph_columns(g) == 1) {
        if (!shows) return {U' ', look};
        if (charset == Charset::Ascii) return {U'?', look};
        return {glyph_base(g), look, glyph_mark(g)};
    }
    const uint8_t ch = shows ? (c & 0xFF) : ' ';
    return {
        charset == Charset::Utf8 ? cp437_to_unicode(ch) : static_cast<char32_t>(cp437_to_ascii(ch)),
        look};
}

void expect_shows(const AnsiScreen& screen, const Frame& f, Palette palette, Charset charset) {
    EXPECT_EQ(screen.faults(), "");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(screen.at(x, y), expected(f, x, y, palette, charset))
                << "cell " << x << "," << y;
}

TEST(RendererGlyphs, ShowsNarrowWideAndMarkedCharactersInTheirColumns) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f;
    f.put(0, 0, 0x07, make_glyph(U'東'));
    f.put(2, 0, 0x07, make_glyph(U'京'));
    f.put(4, 0, 0x07, make_glyph(U'ł'));
    f.put(5, 0, 0x07, make_glyph(U'e', 0x0301));
    f.at(6, 0) = 0x0700 | 'x';
    f.put(79, 1, 0x07, make_glyph(U'☕'));  // no room for its right half: the stand-in
    screen.feed(render(r, f));
    expect_shows(screen, f, Palette::Colour, Charset::Utf8);
    EXPECT_EQ(screen.row_text(0).substr(0, 7), U"東 京 łex");
    EXPECT_EQ(screen.at(5, 0).mark, U'\u0301');
    EXPECT_EQ(screen.at(79, 1).ch, U'?');

    // A new glyph behind the same stand-in byte is a change.
    f.put(4, 0, 0x07, make_glyph(U'Ω' + 1));
    const std::string out = render(r, f);
    EXPECT_NE(out, "");
    screen.feed(out);
    expect_shows(screen, f, Palette::Colour, Charset::Utf8);
}

TEST(RendererGlyphs, WritingOverHalfAWideCharacterLeavesNoHalfBehind) {
    Renderer r(Charset::Utf8);
    AnsiScreen screen(kWidth, kHeight);
    Frame f;
    f.put(10, 3, 0x07, make_glyph(U'日'));
    f.put(20, 3, 0x07, make_glyph(U'本'));
    screen.feed(render(r, f));
    // Its left cell rewritten; and, for the other, its right half alone.
    f.at(10, 3) = 0x0700 | 'a';
    f.glyph(10, 3) = kNoGlyph;
    f.at(21, 3) = 0x0700 | 'b';
    f.glyph(21, 3) = kNoGlyph;
    screen.feed(render(r, f));
    expect_shows(screen, f, Palette::Colour, Charset::Utf8);
    EXPECT_EQ(screen.row_text(3).substr(10, 12), U"a         ?b");
}

// Random frames of glyphs and plain cells over each other: the terminal must
// show each exactly, whatever halves are left.
TEST(RendererGlyphs, RandomGlyphFramesAlwaysLeaveTheTerminalShowingTheFrame) {
    const Glyph kChoice[] = {make_glyph(U'東'), make_glyph(U'ą'), make_glyph(U'a', 0x0308),
                             make_glyph(U'😀'),  make_glyph(U'Ж'), kWideRight};
    std::mt19937 random(99);
    for (Palette palette : {Palette::Colour, Palette::Monochrome}) {
        for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
            Renderer r(charset);
            AnsiScreen screen(kWidth, kHeight);
            Frame f;
            for (int frame = 0; frame < 60; ++frame) {
                const int changes = std::uniform_int_distribution<int>(0, 120)(random);
                for (int i = 0; i < changes; ++i) {
                    const int x = std::uniform_int_distribution<int>(0, kWidth - 1)(random);
                    const int y = std::uniform_int_distribution<int>(0, kHeight - 1)(random);
                    const uint8_t attribute = "\x07\x0F\x70\x00"[random() % 4];
                    if (random() % 3 == 0) {
                        f.at(x, y) = static_cast<Cell>(attribute << 8 | ('a' + random() % 26));
                        f.glyph(x, y) = kNoGlyph;
                    } else if (const Glyph g = kChoice[random() % 6]; g == kWideRight) {
                        f.glyph(x, y) = g;  // a half without its character
                    } else {
                        f.put(x, y, attribute, g);
                    }
                }
                screen.feed(render(r, f, palette));
                expect_shows(screen, f, palette, charset);
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

}  // namespace
}  // namespace tv::platform
