// Text files of two eras: old lists in the PC's code page 437, and files written
// today in UTF-8.  A TextInput hands out CP437 bytes either way, so that the
// catalogue, which keeps CP437 texts, sees one character set.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/file.h"

namespace tv::platform {

class TextInput {
  public:
    // A file that is valid UTF-8 and holds at least one non-ASCII character is
    // decoded; any other is taken byte for byte.  ASCII reads the same either way,
    // so the file is looked through (from there to its end) only when the first
    // byte above 7Fh is reached.
    explicit TextInput(File& file) : file_(file) {}

    // The next byte, or -1 at the end of the file (or on a read error).  A UTF-8
    // character without a CP437 form gives '?'.
    int getc() {
        if (unread_pos_ < unread_.size()) return static_cast<unsigned char>(unread_[unread_pos_++]);
        int b = file_.getc();
        return b < 0x80 || mode_ == Mode::Raw ? b : high_byte(b);
    }
    // Copies bytes into buf until the byte stop (taken, not copied), the end, or n
    // bytes; found tells whether stop ended the copy.  The bytes copied.
    size_t read_until(char* buf, size_t n, char stop, bool& found);
    // Gives bytes already handed out back: the next reads return them first.
    void unread(const char* bytes, size_t n);
    // Back to the first byte; false when the file cannot be rewound.
    bool rewind();
    // Whether the bytes read so far were decoded from UTF-8.
    bool utf8() const { return mode_ == Mode::Utf8; }

  private:
    enum class Mode { Undecided, Raw, Utf8 };
    // Decides the encoding from a byte above 7Fh at position from, the bytes
    // before it being ASCII; the file's position is kept.
    void decide(int64_t from);
    int high_byte(int b);
    int decode(int lead);
    size_t read_decoded(char* buf, size_t n, char stop, bool& found);
    File& file_;
    Mode mode_ = Mode::Undecided;
    std::unordered_map<char32_t, int> cache_;
    std::string unread_;
    size_t unread_pos_ = 0;
};

// Whether bytes are valid UTF-8 with at least one multi-byte character (for
// callers that hold a text in memory).
bool is_utf8_text(const unsigned char* bytes, size_t n);

}  // namespace tv::platform
