// The text of one listing entry: physical lines separated by the wrapped-line
// marker, which the writer turns into a new line and the indentation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/host_text.h"

namespace tv {

constexpr char kWrapMarker = 1;

// Brackets of the delimiter settings: "none", "(...)", "<...>", "[...]".
enum Delimiter : int {
    kNoDelimiter = 0,
    kParentheses = 1,
    kAngleBrackets = 2,
    kSquareBrackets = 3
};

struct EntryBuffer {
    std::string text;
    // The glyphs of host text in the screen's form (core/host_text.h): one per
    // glyph lead in text, in order; empty for every other entry.
    std::vector<platform::Glyph> glyphs;
    size_t line_start = 0;  // where the current physical line begins
    int line_width = 79;    // the columns a line may take

    void clear() {
        text.clear();
        glyphs.clear();
        line_start = 0;
    }
    // Cuts the text at a byte (the glyphs of what is cut go with it).
    void cut(size_t at);
    int line_length() const { return static_cast<int>(text.size() - line_start); }
    // Ends the current line with a marker and starts a continuation line.
    void start_continuation(size_t at);
    // Keeps the first `lines` physical lines (at least one).
    void keep_lines(int lines);
};

// A character of a record's text as the listing prints it: control bytes of
// damaged or hostile records (which the writers would take for mark-up or line
// ends) become '?'.
inline char printable(char c) {
    return static_cast<unsigned char>(c) < 32 ? '?' : c;
}
// A record's text with printable() applied to every character (null: empty).
std::string printable_text(const char* text);

// Appends one text field after two blanks, wrapping it at blanks onto indented
// continuation lines while "MaX wrapped print lines per file" allows:
//   delimiter  brackets around the text (Delimiter)
//   new_line   the field starts a continuation line of its own
//   width      0: the text's own length; otherwise exactly that many columns,
//              filled with blanks or cut, never wrapped
//   lines_so_far  continuation lines the entry already has
// Returns the continuation lines added.  No cut or room ever goes below column 0,
// so an indentation wider than the line gives continuation lines without text.
int append_field(EntryBuffer& entry, const char* text, int delimiter, bool enabled, bool new_line,
                 bool may_wrap, int width, int lines_so_far);
// The same for host text in the screen's form; its glyphs go with it.
int append_field(EntryBuffer& entry, const ScreenText& text, int delimiter, bool enabled,
                 bool new_line, bool may_wrap, int width, int lines_so_far);

}  // namespace tv
