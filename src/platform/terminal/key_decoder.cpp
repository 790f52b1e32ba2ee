#include "platform/terminal/key_decoder.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/key_sequences.h"
#include "platform/terminal/keys.h"

namespace tv::platform {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;
// Ctrl-@ (Ctrl-2 on the PC keyboard) gives no character, only its scan code.
constexpr uint16_t kCtrlAt = 0x0300;
// Longer than any key or mouse report; a sequence still open at this length is
// skipped to its end.
constexpr size_t kLongestSequence = 32;
constexpr size_t kX10ReportLength = 6;  // ESC [ M b x y

bool is_parameter(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}
bool is_letter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

enum class Scan { Complete, Partial, Broken, TooLong };
struct ScanResult {
    Scan scan;
    size_t length;  // Complete: the sequence; Broken: the bytes before the fault
};

ScanResult unfinished(size_t n) {
    return {n >= kLongestSequence ? Scan::TooLong : Scan::Partial, n};
}

// CSI: ESC [ parameters (30h-3Fh) intermediates (20h-2Fh) final (40h-7Eh).  Added
// by the families: the Linux console's ESC [ [ letter, rxvt's '$' ending shifted
// keys, and the X10 mouse report ESC [ M with three raw bytes.
ScanResult scan_csi(const unsigned char* p, size_t n) {
    if (n < 3) return {Scan::Partial, n};
    if (p[2] == '[') {
        if (n < 4) return {Scan::Partial, n};
        return is_letter(p[3]) ? ScanResult{Scan::Complete, 4} : ScanResult{Scan::Broken, 3};
    }
    if (p[2] == 'M') {
        return n < kX10ReportLength ? ScanResult{Scan::Partial, n}
                                    : ScanResult{Scan::Complete, kX10ReportLength};
    }
    size_t i = 2;
    while (i < n && is_parameter(p[i])) ++i;
    while (i < n && is_intermediate(p[i]) && p[i] != '$') ++i;
    if (i == n) return unfinished(n);
    if (p[i] == '$' || is_final(p[i])) return {Scan::Complete, i + 1};
    return {Scan::Broken, i};
}

// SS3: ESC O final, where older xterms put a modifier digit before the final.
ScanResult scan_ss3(const unsigned char* p, size_t n) {
    size_t i = 2;
    while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';')) ++i;
    if (i == n) return unfinished(n);
    if (is_final(p[i])) return {Scan::Complete, i + 1};
    return {Scan::Broken, i};
}

ScanResult scan_sequence(const unsigned char* p, size_t n) {
    return p[1] == '[' ? scan_csi(p, n) : scan_ss3(p, n);
}

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The code point of a whole UTF-8 sequence, or -1 for an overlong form, a
// surrogate or a value beyond Unicode.
long utf8_code_point(const unsigned char* p, size_t length) {
    static constexpr long kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    long cp = p[0] & kLeadMask[length];
    for (size_t i = 1; i < length; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
    return cp;
}

uint16_t single_byte_key(unsigned char b) {
    if (b == kDel) return key::kBackspace;  // what most terminals send for Backspace
    if (b == 0) return kCtrlAt;
    return b;
}

}  // namespace

void KeyDecoder::feed(const char* bytes, size_t n) {
    bytes_.append(bytes, n);
}

void KeyDecoder::consume(size_t n) {
    start_ += n;
    if (start_ >= bytes_.size()) {
        bytes_.clear();
        start_ = 0;
    }
}

KeyDecoder::Status KeyDecoder::emit(InputEvent& event, uint16_t key, size_t length) {
    consume(length);
    event = InputEvent{};
    event.key = key;
    return Status::Event;
}

KeyDecoder::Status KeyDecoder::next(InputEvent& event, bool timed_out) {
    for (;;) {
        if (skipping_ && !skip_endless_sequence()) {
            // The rest of the sequence may still come; after the wait, give up
            // skipping so that the keys typed next are not taken for it.
            if (!timed_out) return Status::Partial;
            skipping_ = false;
        }
        if (buffered() == 0) return Status::Nothing;
        const unsigned char b = data()[0];
        std::optional<Status> answer;
        if (b == kEsc) {
            answer = decode_escape(event, timed_out);
        } else if (b >= 0x80) {
            answer = decode_high_byte(event, timed_out);
        } else {
            answer = emit(event, single_byte_key(b), 1);
        }
        if (answer) return *answer;
    }
}

// Drops the bytes of a sequence that grew too long, up to and including its final
// byte; any other byte ends it too and is kept.  False when the bytes ran out
// before the end.
bool KeyDecoder::skip_endless_sequence() {
    while (buffered() > 0) {
        const unsigned char b = data()[0];
        if (is_parameter(b) || is_intermediate(b)) {
            consume(1);
            continue;
        }
        if (is_final(b)) consume(1);
        skipping_ = false;
        return true;
    }
    return false;
}

std::optional<KeyDecoder::Status> KeyDecoder::decode_escape(InputEvent& event, bool timed_out) {
    const unsigned char* p = data();
    const size_t n = buffered();
    if (n == 1) return timed_out ? emit(event, key::kEsc, 1) : Status::Partial;
    if (p[1] == kEsc) return decode_meta_prefixed(event, timed_out);
    if (p[1] != '[' && p[1] != 'O') {
        // ESC and a letter is Alt and that letter; ESC and anything else is a
        // typed Esc followed by that byte.
        return is_letter(p[1]) ? emit(event, key::alt(static_cast<char>(p[1])), 2)
                               : emit(event, key::kEsc, 1);
    }
    const bool ss3 = p[1] == 'O';
    const ScanResult r = scan_sequence(p, n);
    switch (r.scan) {
        case Scan::Complete: {
            const std::optional<InputEvent> e =
                decode_sequence(std::string_view(reinterpret_cast<const char*>(p), r.length));
            consume(r.length);
            if (!e) return std::nullopt;
            event = *e;
            return Status::Event;
        }
        case Scan::Partial:
            if (!timed_out) return Status::Partial;
            // Typed by hand: ESC O is Alt-O, ESC [ is Esc and '['.  A longer
            // beginning is a sequence cut short, and is dropped.
            if (n == 2) return ss3 ? emit(event, key::alt('O'), 2) : emit(event, key::kEsc, 1);
            consume(n);
            return std::nullopt;
        case Scan::Broken:
            if (ss3 && r.length == 2) return emit(event, key::alt('O'), 2);
            consume(r.length);
            return std::nullopt;
        case Scan::TooLong:
            consume(n);
            skipping_ = true;
            return std::nullopt;
    }
    return std::nullopt;
}

// ESC ESC: rxvt's Meta before a key sequence when the table knows the pair (Alt-F1);
// otherwise Esc, and the second ESC starts afresh.
std::optional<KeyDecoder::Status> KeyDecoder::decode_meta_prefixed(InputEvent& event,
                                                                   bool timed_out) {
    const unsigned char* p = data();
    const size_t n = buffered();
    if (n == 2) return timed_out ? emit(event, key::kEsc, 1) : Status::Partial;
    if (p[2] != '[' && p[2] != 'O') return emit(event, key::kEsc, 1);
    const ScanResult r = scan_sequence(p + 1, n - 1);
    if (r.scan == Scan::Partial && !timed_out) return Status::Partial;
    if (r.scan == Scan::Complete) {
        const uint16_t k =
            key_for_sequence(std::string_view(reinterpret_cast<const char*>(p + 1), r.length));
        if (k != 0) return emit(event, k, 1 + r.length);
    }
    return emit(event, key::kEsc, 1);
}

std::optional<InputEvent> KeyDecoder::decode_sequence(std::string_view s) {
    if (s.size() > 2 && s[1] == '[' && s[2] == '<') return mouse_.sgr_report(s.substr(2));
    if (s.size() == kX10ReportLength && s[1] == '[' && s[2] == 'M') {
        return mouse_.x10_report(static_cast<uint8_t>(s[3]), static_cast<uint8_t>(s[4]),
                                 static_cast<uint8_t>(s[5]));
    }
    const uint16_t k = key_for_sequence(s.substr(1));
    if (k == 0) return std::nullopt;
    InputEvent e;
    e.key = k;
    return e;
}

// A byte of 80h or more: a UTF-8 character becomes its CP437 byte, when CP437 has
// it.  The pictures CP437 shows for control bytes are not taken: a pasted smiley
// must not act as Ctrl-A.
std::optional<KeyDecoder::Status> KeyDecoder::decode_high_byte(InputEvent& event, bool timed_out) {
    const unsigned char* p = data();
    const size_t n = buffered();
    const size_t length = utf8_length(p[0]);
    bool valid = length > 0;
    for (size_t i = 1; valid && i < length && i < n; ++i) valid = is_continuation(p[i]);
    if (valid && n < length && !timed_out) return Status::Partial;

    long code_point = -1;
    size_t used = 1;
    if (valid && n >= length) {
        code_point = utf8_code_point(p, length);
        used = length;
    }
    if (code_point < 0 && charset_ == Charset::Ascii) {
        code_point = p[0];  // a single-byte terminal: Latin-1
        used = 1;
    }
    const int byte = code_point < 0 ? -1 : unicode_to_cp437(static_cast<char32_t>(code_point));
    if (byte >= 0x80) return emit(event, static_cast<uint16_t>(byte), used);
    consume(used);
    return std::nullopt;
}

}  // namespace tv::platform
