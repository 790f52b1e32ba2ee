// Host name bytes in the two forms of the outputs: code page 437 for the
// listings, UTF-8 for the export; hostile and damaged bytes in both.
#include "core/host_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/glyph.h"

namespace tv {
namespace {

// Checks how host name bytes are turned into text for three uses: code page 437, UTF-8 and the
// screen, where a character outside 437 becomes a marker byte plus an entry in a separate glyph
// list. Tables of byte sequences drive the conversions, with damaged UTF-8 and control characters
// among them. The screen form depends on its bytes and its glyph list staying in step, so the last
// test cuts a text at each position and checks both parts.
struct TextCase {
    const char* name;
    const char* bytes;
    const char* cp437;
    const char* utf8;
};

TEST(HostText, EveryByteSequenceGivesTextWithoutControlCharacters) {
    const TextCase cases[] = {
        {"plain ASCII", "README.txt", "README.txt", "README.txt"},
        {"letters code page 437 has", "caf\xC3\xA9 \xC3\x9C", "caf\x82 \x9A",
         "caf\xC3\xA9 \xC3\x9C"},
        {"a box-drawing character", "\xE2\x95\x90", "\xCD", "\xE2\x95\x90"},
        {"a character 437 lacks", "\xE2\x82\xAC", "?", "\xE2\x82\xAC"},
        {"four bytes", "\xF0\x9F\x98\x80!", "?!", "\xF0\x9F\x98\x80!"},
        {"C0 controls and DEL",
         "a\x1B[2J\x07\x7F"
         "b",
         "a?[2J??b", "a?[2J??b"},
        {"a C1 control",
         "a\xC2\x85"
         "b",
         "a?b", "a?b"},
        {"the picture 437 draws for 01h", "\xE2\x98\xBA", "?", "\xE2\x98\xBA"},
        {"a stray byte",
         "a\xFF"
         "b",
         "a?b", "a?b"},
        {"an overlong slash", "\xC0\xAF", "??", "??"},
        {"a surrogate", "\xED\xA0\x80", "???", "???"},
        {"above 10FFFFh", "\xF4\x90\x80\x80", "????", "????"},
        {"cut short at the end", "ab\xE2\x82", "ab??", "ab??"},
        {"a lead byte before ASCII",
         "\xC3"
         "A",
         "?A", "?A"},
    };
    for (const TextCase& c : cases) {
        // Names the table row in a failure message, since the rows share the same two checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host_text_cp437(c.bytes), c.cp437);
        EXPECT_EQ(host_text_utf8(c.bytes), c.utf8);
    }
    EXPECT_EQ(host_text_cp437(nullptr), "");
    EXPECT_EQ(host_text_utf8(nullptr), "");
}

TEST(HostText, CodePage437TextAsUtf8) {
    EXPECT_EQ(cp437_text_utf8("CAF\x82.TXT"), "CAF\xC3\xA9.TXT");
    EXPECT_EQ(cp437_text_utf8("A\x1B"
                              "B"),
              "A?B");
    EXPECT_EQ(cp437_text_utf8(nullptr), "");
}

// The screen's form: a byte per column, glyphs for what code page 437 lacks.
TEST(HostText, ScreenFormKeepsEveryCharacterInItsColumns) {
    using platform::make_glyph;
    // A glyph puts the lead byte in its first column and, when it is wide, the fill byte in its
    // second. Two wide characters and ".jpg" therefore make eight bytes but only two glyphs.
    constexpr char L = kGlyphLead, F = kGlyphFill;
    // The glyphs stand in the order of their lead bytes; fill bytes have no entry. A combining
    // mark takes no column: it goes into the glyph before it, and turns a plain byte such as 'e'
    // into a glyph.
    struct ScreenCase {
        const char* name;
        const char* bytes;
        std::string screen;
        std::vector<platform::Glyph> glyphs;
    };
    const ScreenCase cases[] = {
        {"code page 437 letters stay bytes",
         "\xC3\x91"
         "and\xC3\xBA",
         "\xA5"
         "and\xA3",
         {}},
        {"a letter 437 lacks",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         {L, '\xA2', 'd', L},
         {make_glyph(U'ł'), make_glyph(U'ź')}},
        {"wide characters take two columns",
         "\xE6\x9D\xB1\xE4\xBA\xAC.jpg",
         {L, F, L, F, '.', 'j', 'p', 'g'},
         {make_glyph(U'東'), make_glyph(U'京')}},
        {"a wide symbol",
         "caf\xC3\xA9 \xE2\x98\x95",
         {'c', 'a', 'f', '\x82', ' ', L, F},
         {make_glyph(U'☕')}},
        {"a mark joins a 437 letter",
         "cafe\xCC\x81",
         {'c', 'a', 'f', L},
         {make_glyph(U'e', 0x301)}},
        {"a mark joins a glyph, a second is left out",
         "\xC5\x82\xCC\x81\xCC\x82",
         {L},
         {make_glyph(U'ł', 0x301)}},
        {"a mark joins a wide character",
         "\xE6\x9D\xB1\xCC\x80",
         {L, F},
         {make_glyph(U'東', 0x300)}},
        {"a mark with nothing to join",
         "\xCC\x81"
         "a",
         "a",
         {}},
        {"a mark after a replacement stays out", "\xFF\xCC\x81", "?", {}},
        {"zero-width and bidirectional controls are left out",
         "a\xE2\x80\x8B"
         "b\xE2\x80\xAE"
         "c",
         "abc",
         {}},
        {"controls, separators and stray bytes", "a\x1B[\xE2\x80\xA8\xFF", "a?[??", {}},
        {"437's picture for 01h is a glyph", "\xE2\x98\xBA", {L}, {make_glyph(U'☺')}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenText t = host_text_screen(c.bytes);
        EXPECT_EQ(t.bytes, c.screen);
        EXPECT_EQ(t.glyphs, c.glyphs);
        // The link between bytes and glyphs is by position alone, so one lead too many or too few
        // would shift the glyphs after it.
        EXPECT_EQ(glyph_leads(t.bytes), t.glyphs.size());
    }
    EXPECT_TRUE(host_text_screen(nullptr).bytes.empty());
}

TEST(HostText, CuttingScreenTextTakesTheGlyphsOfWhatIsCut) {
    const ScreenText t = host_text_screen(
        "\xC5\x82"
        "a\xE6\x9D\xB1"
        "b\xC5\x82");  // ła東bł
    // The text is six bytes: lead, a, lead, fill, b, lead. The cuts run from 0, which leaves
    // nothing, to 6, which leaves it whole. Cut at 3, between the two halves of the wide
    // character, it keeps three bytes and two glyphs.
    for (size_t at = 0; at <= t.bytes.size(); ++at) {
        SCOPED_TRACE(at);
        // cut_screen_text changes both arguments in place, so each cut starts from fresh copies.
        std::string bytes = t.bytes;
        std::vector<platform::Glyph> glyphs = t.glyphs;
        cut_screen_text(bytes, glyphs, at);
        EXPECT_EQ(bytes, t.bytes.substr(0, at));
        EXPECT_EQ(glyphs.size(), glyph_leads(bytes));
        // The glyphs left must be the first ones of the full list, so a cut drops them from the
        // end.
        EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), t.glyphs.begin()));
    }
}

}  // namespace
}  // namespace tv
