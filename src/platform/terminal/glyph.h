// Characters of host text that code page 437 lacks, as the screen holds them: a
// glyph beside the cell, which itself keeps a code page 437 stand-in ('?').  A
// glyph is a code point, with at most one combining mark of U+0300-U+036F packed
// above it; an East Asian wide character takes two cells, its right half marked
// kWideRight.  Glyphs never hold control characters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/charset.h"
#include "platform/terminal/terminal.h"

namespace tv::platform {

constexpr Glyph kNoGlyph = 0;
constexpr Glyph kWideRight = 0xFFFFFFFF;  // the right half of a wide character

// Columns a code point takes on a terminal: 0 for combining marks and other
// zero-width characters (format controls, variation selectors), 2 for East Asian
// wide and fullwidth characters (CJK, Hangul, kana, most emoji), 1 otherwise.
int char_columns(char32_t code_point);

// True for code points a glyph may carry: no C0 or C1 control, DEL, surrogate,
// line or paragraph separator, nor anything above U+10FFFF.
bool showable(char32_t code_point);

Glyph make_glyph(char32_t base, char32_t mark = 0);
char32_t glyph_base(Glyph g);
char32_t glyph_mark(Glyph g);  // 0 for none
// True for a combining mark that a glyph can carry above its base.
bool packable_mark(char32_t code_point);
// The columns a glyph takes (1 or 2); 0 for kNoGlyph and kWideRight.
int glyph_columns(Glyph g);
// True when glyphs[x] starts a wide character whose right half is glyphs[x + 1],
// within the first `columns` (glyphs may be null).
bool wide_pair(const Glyph* glyphs, int x, int columns);

// Appends a glyph in the terminal's character set: its UTF-8, mark included, or
// one '?' per column on an ASCII terminal.  An unshowable glyph gives '?'.
void append_glyph_text(std::string& out, Glyph g, Charset charset);

// Row text of a cell grid as UTF-8 (code page 437 characters as their Unicode
// characters, glyphs as theirs, a wide character once for its two cells),
// trailing blanks removed.  glyphs may be null.
std::string cells_utf8(const Cell* cells, const Glyph* glyphs, int width);

}  // namespace tv::platform
