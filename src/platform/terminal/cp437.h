// Code page 437, the PC's character set, on a Unicode or an ASCII terminal.
// Every byte has a glyph, the control bytes 01h-1Fh and 7Fh included (the PC shows
// them as pictures: smileys, card suits, arrows), so that no byte of a cell or of
// a text ever reaches the terminal as a control character.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/charset.h"

namespace tv::platform {

// The Unicode character shown for a CP437 byte; byte 0 shows as a blank.
char32_t cp437_to_unicode(uint8_t byte);

// A printable ASCII character (20h-7Eh) that looks like the byte's glyph: box
// drawing becomes '+', '-', '|', shades '#' and ':', accented letters their base
// letter.
char cp437_to_ascii(uint8_t byte);

// The CP437 byte that shows a Unicode character, or -1 when none does.  The inverse
// of cp437_to_unicode (a blank maps to 20h, not to 0), plus a few look-alike code
// points that other tables use for the same glyph (Greek beta for sharp s, the
// ohm sign for omega, ...).
int unicode_to_cp437(char32_t code_point);

// Appends the UTF-8 encoding of a code point (up to 10FFFFh).
void append_utf8(std::string& out, char32_t code_point);

// Appends the glyph of a CP437 byte in the terminal's character set.
void append_glyph(std::string& out, uint8_t byte, Charset charset);

}  // namespace tv::platform
