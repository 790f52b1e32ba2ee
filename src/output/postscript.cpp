/*
 * Turns the character stream of a listing into PostScript while it is being written. A string
 * literal stays open between calls: write_prolog ends with "(", ps_char closes and reopens it at
 * every line end, and write_trailer closes it for good. The prolog must therefore come before any
 * text and the trailer after all of it. The page breaks are made by the procedures sent in the
 * prolog, not counted here.
 */
#include "output/postscript.h"

#include <cstdio>

#include "console/screen.h"
#include "core/settings.h"
#include "output/output_target.h"

namespace tv {
namespace {

constexpr char kEndOfJob = 4;  // Ctrl-D
constexpr char kWrapMarker = 1;

// The procedures p (next page), n (show and new line), r (show and back to the
// margin) and L (show and stay), one line each.
constexpr const char* kProcedures[] = {
    "/p",
    "{\t/y currentpoint exch pop def y pgtop lt",
    " {0.0 coffset sub 0 translate",
    " /temp coffset def",
    " /coffset noffset def",
    " /noffset temp def",
    " coffset 0 translate",
    " copypage erasepage newpath 0 pgtop moveto} if",
    "} def",
    "/n",
    "{ spacing 0 3 -1 roll ashow",
    " 0 linepitch rmoveto",
    " /y currentpoint exch pop def",
    " y 0 lt",
    " { p }",
    " { 0 y moveto } ifelse",
    "} def",
    "/r",
    "{ spacing 0 3 -1 roll ashow",
    " /y currentpoint exch pop def",
    " 0 y moveto",
    "} def",
    "/L { spacing 0 3 -1 roll ashow } def",
};

int line_pitch() {
    return settings().font_size + settings().extra_line_spacing;
}

void raw_line(const char* text) {
    stream_raw(text);
    stream_raw('\n');
}

}  // namespace

void write_prolog() {
    if (!output_target().postscript) return;
    const Settings& s = settings();
    stream_raw(kEndOfJob);
    stream_raw('\n');
    for (const char* line : kProcedures) raw_line(line);
    char text[80];
    std::snprintf(text, sizeof text, "/Courier findfont %d scalefont setfont", s.font_size);
    raw_line(text);
    // Negative because PostScript's y axis points up: font size 10 with 2 extra gives -12, and n
    // moves down by 12.
    std::snprintf(text, sizeof text, "/linepitch -%d def", line_pitch());
    raw_line(text);
    raw_line("/spacing 0 def");
    raw_line("/coffset 4 def");
    raw_line("/noffset 4 def");
    // Has to precede clippath, so that the page bounds are measured in the rotated coordinates.
    if (s.landscape) raw_line("90 rotate");
    raw_line("clippath pathbbox");
    // pathbbox leaves left, bottom, right and top on the stack. This line takes the top; the next
    // drops the right, stores the bottom as y and moves the origin to the lower left corner.
    raw_line("/pgtop exch def");
    raw_line("pop /y exch def y translate");
    // Lowers the first baseline one line below the top edge: a height of 792 with a pitch of 12
    // gives 780.
    raw_line("/pgtop pgtop y sub linepitch add def");
    raw_line("coffset 0 translate");
    stream_raw("newpath 0 pgtop moveto\n(");
}

void ps_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u != kWrapMarker && u != '\n' && u != '\f' && (u < 32 || u > 127)) u = '?';
    switch (u) {
        case '\n':
            stream_raw(") n\n(");
            return;
        case '\f':
            // If n has just started a new page itself, the point is at pgtop and the extra p does
            // nothing, so no blank page comes out.
            stream_raw(") n p\n(");
            return;
        case kWrapMarker:
            stream_raw(") n\n(");
            for (int i = wrap_indentation() + output_target().left_margin; i > 0; --i)
                stream_raw(' ');
            return;
        // These characters delimit or escape PostScript strings and would break the open literal
        // without a backslash.
        case '(':
        case ')':
        case '\\':
            stream_raw('\\');
            stream_raw(static_cast<char>(u));
            return;
        default:
            stream_raw(static_cast<char>(u));
    }
}

void send_bytes(std::string_view bytes, bool screen, bool framing) {
    if (screen) {
        for (char c : bytes) write_char(static_cast<unsigned char>(c), kToScreen);
        return;
    }
    if (!output_target().postscript) {
        stream_raw(bytes);
        return;
    }
    if (framing) {
        char text[40];
        std::snprintf(text, sizeof text, ") L\ngsave %d \n", line_pitch());
        stream_raw(text);
    }
    for (char c : bytes) ps_char(c);
    if (framing) stream_raw(" stroke grestore\n( ");
}

void write_trailer() {
    if (!output_target().postscript) return;
    // y minus x is below pgtop unless the point is still at the untouched top left of a page, so a
    // last page with text is printed and an empty one is not.
    stream_raw(") L currentpoint exch sub pgtop lt {p} if\n");
    stream_raw(kEndOfJob);
}

}  // namespace tv
