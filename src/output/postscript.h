// PostScript output: the listing's character stream translated on the fly.  Each
// text line becomes a string shown by the procedure n, which moves down one line
// and starts a new page by itself (p) when the page is full.
#pragma once

#include <string_view>

namespace tv {

// Written right after a printer or disk stream opens; nothing unless PostScript
// output is on.
void write_prolog();
// The character writer of destination 0 while PostScript output is on.
void ps_char(char c);
// Printer control bytes: to the screen as characters; to the stream through the
// PostScript writer, and with framing wrapped as a path fragment between gsave
// and grestore; raw when PostScript output is off.
void send_bytes(std::string_view bytes, bool to_screen, bool framing);
// Written before the stream closes; nothing unless PostScript output is on.
void write_trailer();

}  // namespace tv
