// The value syntax of the printer definition file.  Items are separated by blanks
// or commas and each gives one byte: a decimal number (1-9 first), an octal one
// (0 first; 0 alone is the byte 0), a hexadecimal one (0X first), a backslash
// sequence (\B \C \E \F \N \R \S \T \\, a backslash and a digit for that digit,
// a backslash and a blank or comma for 0), or any other character for itself.
// A line that ends in a lone backslash continues on the next line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

enum class ValueStatus {
    kDone,       // the field is complete
    kContinued,  // the line ended in a lone backslash: parse the next one too
    kBadSyntax,  // a character that does not fit, or an item above 255 (see error_at)
    kTooLong,    // more bytes than the field's maximum
};

// Parses the value lines of one field.  With maximum 1 the first item is the
// value and the rest of its line is ignored.
class ValueParser {
  public:
    explicit ValueParser(int maximum) : maximum_(maximum) {}
    ValueStatus parse_line(std::string_view line);
    const std::string& bytes() const { return bytes_; }
    // After kBadSyntax: the length of the line up to and including the offending
    // character.
    size_t error_at() const { return error_at_; }

  private:
    enum class State { kBetween, kBackslash, kLeadingZero, kDecimal, kOctal, kHex };
    // Stores one item; false when the field is complete or too long.
    bool store(int byte);
    int maximum_;
    std::string bytes_;
    State state_ = State::kBetween;
    int value_ = 0;
    bool full_ = false;  // a one-byte field got its item
    bool too_long_ = false;
    size_t error_at_ = 0;
};

}  // namespace tv
