/*
 * Turns text, glyphs and control bytes into terminal output appended to the caller's string.
 * Control bytes run through a small state machine whose state, held_, survives between calls, so a
 * sequence split over two control() calls is still recognised. text() and glyph() first release
 * the held bytes, which keeps the output in the order of the calls.
 */
#include "platform/terminal/dos_stream.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/glyph.h"

namespace tv::platform {
namespace {
constexpr char kEsc = '\033';
constexpr size_t kModePrefixLength = 3;  // ESC [ =
// More digits than any screen mode has: the bytes are not that sequence.
constexpr size_t kLongestMode = kModePrefixLength + 3;

bool is_digit(unsigned char b) {
    return b >= '0' && b <= '9';
}
}  // namespace

void DosStream::text(const char* bytes, size_t n, std::string& out) {
    release_held(out);
    for (size_t i = 0; i < n; ++i) append_glyph(out, static_cast<uint8_t>(bytes[i]), charset_);
}

void DosStream::glyph(Glyph g, std::string& out) {
    release_held(out);
    append_glyph_text(out, g, charset_);
}

void DosStream::control(const char* bytes, size_t n, std::string& out) {
    for (size_t i = 0; i < n; ++i) control_byte(static_cast<unsigned char>(bytes[i]), out);
}

void DosStream::control_byte(unsigned char b, std::string& out) {
    if (!held_.empty()) {
        const size_t len = held_.size();
        // For ESC [ = 3 h the held length grows 1, 2, 3, 4, and the h drops it all. A fourth digit
        // finds length 6 and releases the bytes instead.
        const bool goes_on = (len == 1 && b == '[') || (len == 2 && b == '=') ||
                             (len >= kModePrefixLength && len < kLongestMode && is_digit(b));
        if (goes_on) {
            held_ += static_cast<char>(b);
            return;
        }
        if (len >= kModePrefixLength && (b == 'h' || b == 'l')) {
            held_.clear();  // the screen-mode sequence: dropped
            return;
        }
        // b does not continue the sequence, so it is handled afresh below; an ESC here starts a
        // new hold.
        release_held(out);
    }
    if (b == kEsc) {
        held_ += kEsc;
    } else if (b == '\n' && add_return_) {
        out += "\r\n";
    } else if (b >= 0x80) {
        append_glyph(out, b, charset_);  // keeps the output valid UTF-8
    } else {
        out += static_cast<char>(b);
    }
}

void DosStream::release_held(std::string& out) {
    out += held_;
    held_.clear();
}

}  // namespace tv::platform
