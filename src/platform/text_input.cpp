#include "platform/text_input.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/terminal/cp437.h"

namespace tv::platform {
namespace {

// The number of continuation bytes a lead byte announces, or -1 for a byte that
// cannot start a character (a continuation byte, C0, C1, F5h and above).
int continuation_count(int lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// Checks one UTF-8 validity rule at a time as bytes arrive: no overlong forms, no
// surrogates, nothing above 10FFFFh.
struct Utf8Checker {
    int pending = 0;  // continuation bytes still expected
    char32_t value = 0;
    char32_t minimum = 0;
    bool valid = true;
    bool multi_byte = false;

    void feed(int b) {
        if (!valid) return;
        if (pending > 0) {
            if ((b & 0xC0) != 0x80) {
                valid = false;
                return;
            }
            value = (value << 6) | static_cast<char32_t>(b & 0x3F);
            if (--pending == 0) finish();
            return;
        }
        int n = continuation_count(b);
        if (n < 0) {
            valid = false;
            return;
        }
        if (n == 0) return;
        multi_byte = true;
        pending = n;
        value = static_cast<char32_t>(b & (0x3F >> n));
        minimum = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
    }
    void finish() {
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            valid = false;
    }
    bool utf8() const { return valid && pending == 0 && multi_byte; }
};

}  // namespace

bool is_utf8_text(const unsigned char* bytes, size_t n) {
    Utf8Checker check;
    for (size_t i = 0; i < n && check.valid; ++i) check.feed(bytes[i]);
    return check.utf8();
}

void TextInput::decide(int64_t from) {
    mode_ = Mode::Raw;
    const int64_t back = file_.tell();
    // A file that cannot be read again (a pipe) is taken as it is.
    if (file_.size() < 0 || !file_.seek(from, SEEK_SET)) return;
    Utf8Checker check;
    unsigned char block[16384];
    for (size_t n; check.valid && (n = file_.read(block, sizeof block)) > 0;) {
        for (size_t i = 0; i < n; ++i) {
            // Runs of ASCII outside a character need no look, eight bytes at a time.
            if (check.pending == 0) {
                uint64_t eight;
                while (i + 8 <= n &&
                       (std::memcpy(&eight, block + i, 8), eight & 0x8080808080808080ull) == 0)
                    i += 8;
                if (i == n) break;
                if (block[i] < 0x80) continue;
            }
            check.feed(block[i]);
        }
    }
    file_.clear_error();
    if (file_.seek(back, SEEK_SET) && check.utf8()) mode_ = Mode::Utf8;
}

int TextInput::high_byte(int b) {
    if (mode_ == Mode::Undecided) decide(file_.tell() - 1);
    return mode_ == Mode::Utf8 ? decode(b) : b;
}

bool TextInput::rewind() {
    unread_.clear();
    unread_pos_ = 0;
    file_.clear_error();
    return file_.seek(0, SEEK_SET);
}

size_t TextInput::read_decoded(char* buf, size_t n, char stop, bool& found) {
    found = false;
    size_t done = 0;
    while (done < n) {
        int c = getc();
        if (c < 0) break;
        if (static_cast<char>(c) == stop) {
            found = true;
            break;
        }
        buf[done++] = static_cast<char>(c);
    }
    return done;
}

size_t TextInput::read_until(char* buf, size_t n, char stop, bool& found) {
    if (unread_pos_ < unread_.size() || mode_ == Mode::Utf8)
        return read_decoded(buf, n, stop, found);
    size_t got = file_.read_until(buf, n, stop, found);
    if (mode_ == Mode::Raw) return got;
    size_t k = 0;
    // Eight bytes at a time while none of them is above 7Fh.
    for (uint64_t word; k + 8 <= got; k += 8) {
        std::memcpy(&word, buf + k, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (k < got && static_cast<unsigned char>(buf[k]) < 0x80) ++k;
    if (k == got) return got;
    // The first byte above 7Fh: decide, and decode from there when it is UTF-8.
    const int64_t at = file_.tell() - static_cast<int64_t>(got - k) - (found ? 1 : 0);
    decide(at);
    if (mode_ == Mode::Raw || !file_.seek(at, SEEK_SET)) {
        mode_ = Mode::Raw;
        return got;
    }
    return k + read_decoded(buf + k, n - k, stop, found);
}

void TextInput::unread(const char* bytes, size_t n) {
    unread_.erase(0, unread_pos_);
    unread_.insert(0, bytes, n);
    unread_pos_ = 0;
}

int TextInput::decode(int lead) {
    int n = continuation_count(lead);
    if (n <= 0) return '?';  // the file changed since it was checked
    char32_t value = static_cast<char32_t>(lead & (0x3F >> n));
    for (int i = 0; i < n; ++i) {
        int b = file_.getc();
        if (b < 0 || (b & 0xC0) != 0x80) return '?';
        value = (value << 6) | static_cast<char32_t>(b & 0x3F);
    }
    auto found = cache_.find(value);
    if (found != cache_.end()) return found->second;
    int byte = unicode_to_cp437(value);
    if (byte <= 0) byte = '?';
    cache_.emplace(value, byte);
    return byte;
}

}  // namespace tv::platform
