#include "platform/fat/fat_long_name.h"

#include "platform/fat/fat_bytes.h"
#include "platform/terminal/cp437.h"

namespace tv::platform {
namespace {

// A long-name slot:
//
//   0x00  1  sequence: bits 0-4 the piece's number (1 is the start of the name),
//            40h on the piece with the highest number, which comes first
//   0x01 10  characters 1-5 (UTF-16, little-endian)
//   0x0B  1  attributes, 0Fh
//   0x0C  1  type, 0
//   0x0D  1  checksum of the short entry's 11 name bytes
//   0x0E 12  characters 6-11
//   0x1A  2  first cluster, 0
//   0x1C  4  characters 12-13
//
// A name ends at a character 0000h; the rest of its last piece is FFFFh.
constexpr size_t kSequence = 0x00;
constexpr size_t kChecksum = 0x0D;
constexpr size_t kCharOffsets[] = {0x01, 0x03, 0x05, 0x07, 0x09, 0x0E, 0x10,
                                   0x12, 0x14, 0x16, 0x18, 0x1C, 0x1E};
constexpr uint8_t kLastPiece = 0x40;
constexpr uint8_t kNumberMask = 0x1F;
constexpr unsigned kMostPieces = 20;  // 255 characters

// In the short entry: byte 0Ch, the case of the name as it was given.
constexpr size_t kCaseFlags = 0x0C;
constexpr uint8_t kBaseLower = 0x08;
constexpr uint8_t kExtLower = 0x10;

// Lower case in code page 437: ASCII, and the accented capitals that have a
// small letter in the code page.
uint8_t lower(uint8_t c) {
    static constexpr uint8_t kPairs[][2] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
                                            {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}};
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 'a');
    for (const auto& pair : kPairs)
        if (c == pair[0]) return pair[1];
    return c;
}

}  // namespace

uint8_t short_name_checksum(const uint8_t* name11) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name11[i]);
    return sum;
}

void LongNameRun::add(const uint8_t* raw) {
    const uint8_t sequence = raw[kSequence];
    const unsigned number = sequence & kNumberMask;
    if (sequence & kLastPiece) {
        // A new name starts here, whatever came before.
        reset();
        if (number == 0 || number > kMostPieces) return;
        checksum_ = raw[kChecksum];
    } else if (expected_ == 0 || number != expected_ || raw[kChecksum] != checksum_) {
        reset();
        return;
    }
    std::u16string piece;
    for (size_t offset : kCharOffsets) piece += static_cast<char16_t>(le16(raw + offset));
    name_.insert(0, piece);  // pieces come last first
    ++pieces_;
    expected_ = number - 1;
}

std::string LongNameRun::take(const uint8_t* raw) {
    const bool complete = pieces_ > 0 && expected_ == 0 && checksum_ == short_name_checksum(raw);
    std::u16string name = std::move(name_);
    reset();
    if (!complete) return {};
    size_t end = name.find(u'\0');
    if (end != std::u16string::npos) name.resize(end);
    return utf16_to_utf8(name);
}

std::string case_flag_name(const uint8_t* raw, const char* dos_name) {
    const uint8_t flags = raw[kCaseFlags] & (kBaseLower | kExtLower);
    if (flags == 0) return {};
    std::string out;
    bool in_ext = false;
    for (const char* p = dos_name; *p; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '.') in_ext = true;
        if (flags & (in_ext ? kExtLower : kBaseLower)) c = lower(c);
        append_utf8(out, c < 0x80 ? char32_t{c} : cp437_to_unicode(c));
    }
    return out;
}

std::string utf16_to_utf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

}  // namespace tv::platform
