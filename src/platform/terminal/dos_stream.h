// The "DOS" writing method as a byte stream to the terminal.  Text bytes are CP437
// characters and are shown as such: a control byte in a file name or comment
// shows as its glyph and is never obeyed, so a text cannot work the terminal (no
// "ANSI bomb").  Control bytes are the program's own escape sequences, CR, LF, BS
// and BEL, and pass through, except the ANSI.SYS screen-mode sequence
// ESC [ = digits h (and its l form), which terminals do not know: it is dropped.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/charset.h"
#include "platform/terminal/terminal.h"

namespace tv::platform {

class DosStream {
  public:
    explicit DosStream(Charset charset) : charset_(charset) {}

    // A terminal whose output processing is off does not add CR to LF; the stream
    // then sends CR LF for each LF, so that lines still start at the left.
    void set_line_feed_adds_return(bool on) { add_return_ = on; }

    // Append to out the terminal bytes for a text or for control bytes.
    void text(const char* bytes, size_t n, std::string& out);
    void control(const char* bytes, size_t n, std::string& out);
    // A character of host text that code page 437 lacks (glyph.h), as UTF-8 on a
    // UTF-8 terminal, '?' in each of its columns on another.
    void glyph(Glyph g, std::string& out);

  private:
    void control_byte(unsigned char b, std::string& out);
    void release_held(std::string& out);

    Charset charset_;
    bool add_return_ = false;
    // The start of what may be a screen-mode sequence, held back until it is known.
    std::string held_;
};

}  // namespace tv::platform
