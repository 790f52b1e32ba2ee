#include "platform/terminal/sgr.h"

#include <gtest/gtest.h>

namespace tv::platform {
namespace {

std::string sequence_for(uint8_t attribute, Palette palette) {
    std::string out;
    append_sgr_change(out, nullptr, sgr_for_attribute(attribute, palette));
    return out;
}

TEST(Sgr, ColourAttributes) {
    struct Case {
        uint8_t attribute;
        const char* sequence;
    };
    const Case cases[] = {
        {0x07, "\033[0;37;40m"},    // light grey on black
        {0x0F, "\033[0;97;40m"},    // bright white: 90-97, not bold
        {0x1F, "\033[0;97;44m"},    // PC blue (1) background is ANSI 4
        {0x4E, "\033[0;93;41m"},    // yellow (PC 6 + bright) on red (PC 4, ANSI 1)
        {0x30, "\033[0;30;46m"},    // black on cyan (PC 3, ANSI 6)
        {0x25, "\033[0;35;42m"},    // magenta on green
        {0x81, "\033[0;34;40;5m"},  // blinking blue
        {0xF8, "\033[0;90;47;5m"},  // dark grey on light grey, blinking
        {0x00, "\033[0;30;40m"},    // black on black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sequence_for(c.attribute, Palette::Colour), c.sequence)
            << std::hex << int(c.attribute);
    }
}

TEST(Sgr, MonochromeAttributes) {
    struct Case {
        uint8_t attribute;
        const char* sequence;
        bool shows;
    };
    const Case cases[] = {
        {0x07, "\033[0m", true},      // normal
        {0x0F, "\033[0;1m", true},    // intense
        {0x01, "\033[0;4m", true},    // underline
        {0x09, "\033[0;1;4m", true},  // intense underline
        {0x70, "\033[0;7m", true},    // reverse video
        {0xF0, "\033[0;5;7m", true},  // blinking reverse
        {0x87, "\033[0;5m", true},    // blinking
        {0x17, "\033[0m", true},      // colours the MDA does not have: normal
        {0x00, "\033[0m", false},     // black on black: not displayed
        {0x88, "\033[0m", false},     // nor with bright and blink
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sequence_for(c.attribute, Palette::Monochrome), c.sequence)
            << std::hex << int(c.attribute);
        EXPECT_EQ(shows_character(c.attribute, Palette::Monochrome), c.shows)
            << std::hex << int(c.attribute);
    }
    EXPECT_TRUE(shows_character(0x00, Palette::Colour));
}

TEST(Sgr, OnlyChangesAreSent) {
    struct Case {
        uint8_t from, to;
        Palette palette;
        const char* sequence;
    };
    const Case cases[] = {
        {0x07, 0x07, Palette::Colour, ""},
        {0x07, 0x0F, Palette::Colour, "\033[97m"},
        {0x87, 0x07, Palette::Colour, "\033[25m"},
        {0x1F, 0x70, Palette::Colour, "\033[30;47m"},
        {0x0F, 0x07, Palette::Monochrome, "\033[0m"},  // a reset is shorter than 22
        {0x70, 0x01, Palette::Monochrome, "\033[0;4m"},
        {0x07, 0xF0, Palette::Monochrome, "\033[5;7m"},
    };
    for (const Case& c : cases) {
        const SgrState from = sgr_for_attribute(c.from, c.palette);
        std::string out;
        append_sgr_change(out, &from, sgr_for_attribute(c.to, c.palette));
        EXPECT_EQ(out, c.sequence) << std::hex << int(c.from) << " -> " << int(c.to);
    }
}

}  // namespace
}  // namespace tv::platform
