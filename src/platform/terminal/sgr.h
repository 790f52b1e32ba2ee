// How a PC attribute byte looks on an ECMA-48 terminal (SGR, "select graphic
// rendition"), and the shortest sequence that changes one look into another.
//
// Attribute byte:   bit 7   | bits 6-4   | bit 3  | bits 2-0
//                   blink   | background | bright | foreground
// PC colour bits are blue = 1, green = 2, red = 4; ANSI numbers them the other
// way round (red = 1, blue = 4).
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/terminal.h"

namespace tv::platform {

struct SgrState {
    int foreground = 0;  // SGR parameter 30-37 or 90-97; 0 is the terminal's default
    int background = 0;  // 40-47; 0 is the terminal's default
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const SgrState&) const = default;
};

// The ANSI colour number (0-7) of PC colour bits (0-7).
int ansi_colour(int pc_colour);

// The look of an attribute.  Colour: foreground and background colours, the bright
// foreground as 90-97 (bold would also thicken the font on many terminals, and
// some show bold without brightening), blink as blink.  Monochrome, as on the MDA:
// bit 3 gives bold, foreground 1 on background 0 underline, foreground 0 on
// background 7 reverse video, blink as blink, in the terminal's own colours.
SgrState sgr_for_attribute(uint8_t attribute, Palette palette);

// False for the attributes a monochrome screen does not display (black on black,
// with or without bright and blink): their cells show as blanks.
bool shows_character(uint8_t attribute, Palette palette);

// Appends the escape sequence that changes the terminal from `from` to `to`: only
// the parameters that differ, or a reset and the new ones when that is shorter.
// from == nullptr means the terminal's state is unknown.
void append_sgr_change(std::string& out, const SgrState* from, const SgrState& to);

}  // namespace tv::platform
