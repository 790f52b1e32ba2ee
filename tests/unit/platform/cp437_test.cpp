#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

namespace tv::platform {
namespace {

TEST(Cp437, GlyphsOfSampleBytes) {
    struct Case {
        uint8_t byte;
        char32_t unicode;
        char ascii;
    };
    const Case cases[] = {
        {0x00, U' ', ' '}, {0x01, U'☺', '@'},      {0x03, U'♥', '*'}, {0x07, U'•', '.'},
        {0x0A, U'◙', '#'}, {0x0D, U'♪', 'd'},      {0x1B, U'←', '<'}, {0x1F, U'▼', 'v'},
        {'A', U'A', 'A'},  {0x7F, U'⌂', '^'},      {0x80, U'Ç', 'C'}, {0x82, U'é', 'e'},
        {0x9E, U'₧', 'P'}, {0xB0, U'░', ':'},      {0xB2, U'▓', '#'}, {0xB3, U'│', '|'},
        {0xBA, U'║', '|'}, {0xBB, U'╗', '+'},      {0xC4, U'─', '-'}, {0xC9, U'╔', '+'},
        {0xCD, U'═', '-'}, {0xDB, U'█', '#'},      {0xE1, U'ß', 'B'}, {0xE6, U'µ', 'u'},
        {0xFE, U'■', '#'}, {0xFF, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        // The cast makes a failure print the byte as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << std::hex << int(c.byte);
        EXPECT_EQ(cp437_to_ascii(c.byte), c.ascii) << std::hex << int(c.byte);
    }
}

TEST(Cp437, EveryByteHasAPrintableGlyphAndMapsBack) {
    for (int b = 0; b < 256; ++b) {
        const char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
        const char a = cp437_to_ascii(static_cast<uint8_t>(b));
        // Besides the controls below 0x20 and DEL, this shuts out 0x80 to 0x9F, which Unicode also
        // reserves for controls and a terminal might obey.
        EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << b;
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
        // Byte 0 is the one exception to the round trip: it shows as a space, and a space maps
        // back to 0x20. 0xFF survives because it becomes U+00A0, not a space.
        EXPECT_EQ(unicode_to_cp437(u), b == 0 ? 0x20 : b) << b;
    }
}

TEST(Cp437, UnicodeWithoutAByte) {
    EXPECT_EQ(unicode_to_cp437(U'€'), -1);
    EXPECT_EQ(unicode_to_cp437(U'中'), -1);
    EXPECT_EQ(unicode_to_cp437(0x1B), -1);    // a control character is no glyph
    EXPECT_EQ(unicode_to_cp437(U'β'), 0xE1);  // look-alike of ß
}

TEST(Cp437, Utf8Encoding) {
    struct Case {
        char32_t code_point;
        const char* bytes;
    };
    // One row for each UTF-8 length, from one byte to four.
    const Case cases[] = {
        {U'A', "A"},
        {U'é', "\xC3\xA9"},
        {U'╔', "\xE2\x95\x94"},
        {0x1F600, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_utf8(out, c.code_point);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
}  // namespace tv::platform
