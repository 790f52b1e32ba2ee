/*
 * Turns the value lines of one field into bytes with a small state machine. Each character moves
 * the state on, and a finished item goes through store(), which enforces the field's maximum and
 * returns to the state between items. The bytes and the state live in the parser, so a continued
 * field is read by calling parse_line again on the same object.
 */
#include "output/printer/printer_value.h"

namespace tv {
namespace {

constexpr int kLargestByte = 255;

// Changes ASCII letters only; the unsigned argument keeps bytes above 127 from turning negative.
int upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

bool separator(int c) {
    return c == ' ' || c == ',';
}

// Expects letters already in upper case, as parse_line passes them.
int hex_digit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of a backslash sequence letter; -1 when there is none.
int escape_byte(int c) {
    switch (c) {
        case 'B':
            return 8;
        case 'C':
            return ',';
        case 'E':
            return 27;
        case 'F':
            return 12;
        case 'N':
            return 10;
        case 'R':
            return 13;
        case 'S':
            return ' ';
        case 'T':
            return 9;
        default:
            return -1;
    }
}

}  // namespace

// Resets the state and the value first, so the next item starts afresh whatever the outcome. A
// false result alone does not tell a complete field from an overfull one; parse_line looks at the
// flags for that.
bool ValueParser::store(int byte) {
    state_ = State::kBetween;
    value_ = 0;
    if (full_ || too_long_) return false;
    if (maximum_ <= 1) {
        bytes_.assign(1, static_cast<char>(byte));
        full_ = true;
        return false;
    }
    // With a maximum of 50 the 51st item sets the flag, and the 50 bytes already stored stay.
    if (static_cast<int>(bytes_.size()) >= maximum_) {
        too_long_ = true;
        return false;
    }
    bytes_ += static_cast<char>(byte);
    return true;
}

ValueStatus ValueParser::parse_line(std::string_view line) {
    // Runs one step past the last character, so that the end of the line closes a pending number
    // as a separator would: in "65" the byte is stored at i = 2.
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        const unsigned char raw = end ? 0 : static_cast<unsigned char>(line[i]);
        // The syntax is matched in upper case, so \n equals \N and 0x equals 0X.
        const int c = upper(raw);
        auto bad = [&] {
            error_at_ = i + 1;
            return ValueStatus::kBadSyntax;
        };
        // Accumulates a digit in the given base; false when the value passes 255.
        auto accumulate = [&](int base, int digit) {
            // Testing after every digit also keeps the int from overflowing. "256" goes 2, 25, 256
            // and is refused at its third character, so error_at() gives 3.
            value_ = value_ * base + digit;
            return value_ <= kLargestByte;
        };
        bool stored = true;
        switch (state_) {
            case State::kBetween:
                if (end) return ValueStatus::kDone;
                if (separator(c)) break;
                if (c == '\\') {
                    state_ = State::kBackslash;
                } else if (c == '0') {
                    state_ = State::kLeadingZero;
                } else if (c >= '1' && c <= '9') {
                    state_ = State::kDecimal;
                    value_ = c - '0';
                } else {
                    stored = store(raw);  // as written, case kept
                }
                break;
            case State::kBackslash:
                if (end) {
                    // The bytes so far are kept, and the next line starts between items.
                    state_ = State::kBetween;
                    return ValueStatus::kContinued;
                }
                if (separator(c)) {
                    stored = store(0);
                } else if (c == '\\' || (c >= '0' && c <= '9')) {
                    stored = store(c);
                } else if (escape_byte(c) >= 0) {
                    stored = store(escape_byte(c));
                } else {
                    return bad();
                }
                break;
            // The character after the 0 picks the base: "017" becomes 1 * 8 + 7 = 15, and "0X1B"
            // becomes 1 * 16 + 11 = 27.
            case State::kLeadingZero:
                if (end || separator(c)) {
                    stored = store(0);
                } else if (c == '\\') {
                    state_ = State::kBackslash;
                } else if (c >= '0' && c <= '7') {
                    state_ = State::kOctal;
                    value_ = c - '0';
                } else if (c == '8' || c == '9' || hex_digit(c) >= 0) {
                    return bad();
                } else if (c == 'X') {
                    state_ = State::kHex;
                    value_ = 0;
                } else {
                    stored = store(0);  // the character is dropped
                }
                break;
            case State::kDecimal:
            case State::kOctal:
            case State::kHex: {
                const int base = state_ == State::kDecimal ? 10 : state_ == State::kOctal ? 8 : 16;
                if (end || separator(c)) {
                    stored = store(value_);
                } else if (c == '\\') {
                    state_ = State::kBackslash;
                    value_ = 0;
                } else {
                    const int digit = hex_digit(c);
                    // The base check refuses an 8 in an octal number and an A in a decimal one.
                    if (digit < 0 || digit >= base || !accumulate(base, digit)) return bad();
                }
                break;
            }
        }
        if (too_long_) return ValueStatus::kTooLong;
        // A one-byte field returns here, so the rest of its line is not even checked for syntax.
        if (!stored && full_) return ValueStatus::kDone;
        if (end) return ValueStatus::kDone;
    }
    return ValueStatus::kDone;
}

}  // namespace tv
