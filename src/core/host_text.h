// Names as the host spells them (bytes, UTF-8 as a rule but not always) in the
// forms the outputs take.  Neither form ever holds a control character: the
// writers take those for mark-up and line ends, and a terminal would obey them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tv {

// The replacement mark for a character that cannot be shown.
constexpr char kReplacementMark = '?';

// In the program's own character set, code page 437, one byte per character so
// that the listing's widths hold: a UTF-8 character that code page 437 has becomes
// its byte; any other character, a control character and a byte that starts no
// valid UTF-8 sequence become the replacement mark.  Null gives "".
std::string host_text_cp437(const char* bytes);

// As UTF-8, for files other programs read: valid UTF-8 stays as it is; a
// control character (C0, DEL, C1) and each byte that starts no valid sequence
// become the replacement mark.  Null gives "".
std::string host_text_utf8(const char* bytes);

// The screen's form: one byte per column, so that the listing's widths, wraps and
// cuts hold as for code page 437 text.  A character that code page 437 has is its
// byte; any other becomes kGlyphLead (and kGlyphFill after it for a wide one, which
// takes two columns), its glyph (platform/terminal/glyph.h) following those of the
// leads before it in glyphs.  A combining mark of U+0300-U+036F joins the
// character before it; other zero-width characters are left out.  Control
// characters and bytes that start no valid UTF-8 sequence become the replacement
// mark.  The screen writer's write_glyph_chars shows it.
constexpr char kGlyphLead = 0x1C, kGlyphFill = 0x1D;
struct ScreenText {
    std::string bytes;
    std::vector<platform::Glyph> glyphs;  // one per kGlyphLead in bytes, in order
};
ScreenText host_text_screen(const char* bytes);
// The glyph leads in a text of that form.
size_t glyph_leads(std::string_view bytes);
// Appends to `to` the glyphs of the leads in bytes, taken from the start of from
// (as many as it holds).
void append_glyphs(std::vector<platform::Glyph>& to, std::string_view bytes,
                   std::span<const platform::Glyph> from);
// Cuts a text of that form at a byte, the glyphs of the leads cut off with it.
void cut_screen_text(std::string& bytes, std::vector<platform::Glyph>& glyphs, size_t at);

// Text in code page 437 (the 8.3 names and paths) as UTF-8, control bytes as the
// replacement mark.  Null gives "".
std::string cp437_text_utf8(const char* bytes);

}  // namespace tv
