// The screen writer with host text in the screen's form: glyphs into the cells
// beside their stand-ins, their columns, what overwrites, scrolls and clears
// them, and the "DOS" stream.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "console/screen.h"
#include "console_fixture.h"
#include "core/host_text.h"
#include "platform/terminal/glyph.h"

namespace tv {
namespace {

using test::ConsoleTest;

// Writes UTF-8 host text in the screen's form at the cursor; the glyphs left.
size_t write_host(const char* utf8) {
    const ScreenText t = host_text_screen(utf8);
    std::span<const platform::Glyph> glyphs(t.glyphs);
    write_glyph_chars(t.bytes.data(), t.bytes.size(), glyphs, kToScreen);
    return glyphs.size();
}

TEST_F(ConsoleTest, HostTextTakesItsColumnsAndReadsBackAsUtf8) {
    const struct {
        const char* name;
        const char* utf8;
        int columns;
    } cases[] = {
        {"code page 437 letters",
         "\xC3\x91"
         "and\xC3\xBA",
         5},
        {"letters 437 lacks",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         4},
        {"wide characters", "\xE6\x9D\xB1\xE4\xBA\xAC.jpg", 8},
        {"a decomposed accent", "Cre\xCC\x80me", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_screen();
        EXPECT_EQ(write_host(c.utf8), 0u);
        write_text("|", kToScreen);
        flush_screen();
        EXPECT_EQ(cursor_col(), c.columns + 1);
        EXPECT_EQ(term->row_utf8(0), std::string(c.utf8) + "|");
        EXPECT_EQ(screen_row_utf8(0), term->row_utf8(0));
        // What reads the cells alone sees the stand-ins in the same columns.
        EXPECT_EQ(term->row_text(0).size(), static_cast<size_t>(c.columns + 1));
    }
}

TEST_F(ConsoleTest, BrokenGlyphTextShowsMarksInItsColumns) {
    // A lead whose glyph is missing, a wide character cut from its fill, a lone
    // fill: each one '?' in one column.
    const char text[] = {'a', kGlyphLead, kGlyphLead, 'b', kGlyphFill, 'c', kGlyphLead};
    const platform::Glyph glyphs[] = {platform::make_glyph(U'\u6771'),
                                      platform::make_glyph(U'\u0142')};
    std::span<const platform::Glyph> rest(glyphs);
    write_glyph_chars(text, sizeof text, rest, kToScreen);
    flush_screen();
    EXPECT_EQ(term->row_utf8(0),
              "a?\xC5\x82"
              "b?c?");
    EXPECT_TRUE(rest.empty());
}

TEST_F(ConsoleTest, AWideCharacterThatWouldCrossTheRowEndShowsMarks) {
    goto_xy(79, 0);
    write_host("\xE6\x9D\xB1");
    flush_screen();
    EXPECT_EQ(term->row_utf8(0), std::string(79, ' ') + "?");
    EXPECT_EQ(term->row_utf8(1), "?");
    EXPECT_EQ(term->glyph(79, 0), platform::kNoGlyph);
}

TEST_F(ConsoleTest, GlyphsGoWithTheirCellsWhenOverwrittenScrolledAndCleared) {
    goto_xy(0, 24);
    write_host("\xE6\x9D\xB1\xC5\x82");  // 東ł
    goto_xy(1, 24);
    write_text("x", kToScreen);  // over the right half of the wide character
    newline(kToScreen);          // scrolls the row up
    flush_screen();
    EXPECT_EQ(term->row_utf8(23), "?x\xC5\x82");
    EXPECT_EQ(term->row_utf8(24), "");
    EXPECT_EQ(term->glyph(0, 24), platform::kNoGlyph);

    clear_lines(23, 23);
    flush_screen();
    EXPECT_EQ(term->glyph(2, 23), platform::kNoGlyph);
    write_host("\xC5\x82");
    clear_screen();
    EXPECT_TRUE(screen_state().glyphs.empty());  // given back with the whole screen
}

TEST_F(ConsoleTest, TheDosStreamCarriesGlyphsAsUtf8AndFilesKeepMarks) {
    platform::HeadlessTerminal& dos = test::use_headless(kMethodDos);
    dos.clear_stream();
    write_host("caf\xC3\xA9 \xE2\x98\x95");
    EXPECT_EQ(dos.stream(), "caf\x82 \xE2\x98\x95");  // 437 bytes stay bytes
    EXPECT_EQ(cursor_col(), 7);

    // Destination 0 (here the console stream as standard output) is a file's
    // or a printer's: code page 437, a mark in each column.
    dos.clear_stream();
    const ScreenText t = host_text_screen("\xC5\x82\xE2\x98\x95");
    std::span<const platform::Glyph> glyphs(t.glyphs);
    write_glyph_chars(t.bytes.data(), t.bytes.size(), glyphs, kToOutput);
    EXPECT_EQ(dos.stream(), "???");
}

}  // namespace
}  // namespace tv
