// Fields of a picture's fixed-size header.  The header is read whole into a byte
// array first (a short read means the file is not the format); every field is then
// taken through one of the byte-order helpers below at a named offset.  The offset
// is a template argument, so a field that does not lie inside its header array
// does not compile: the length is checked before every field, once, by the
// compiler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/file.h"

namespace tv::image {

template <size_t N>
using Header = std::array<uint8_t, N>;

// Reads the whole header; false on a short read.
template <size_t N>
bool read_header(platform::File& file, Header<N>& header) {
    return file.read(header.data(), N) == N;
}

// Unsigned temporaries throughout: no shift ever touches a sign bit.
constexpr uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
constexpr uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
constexpr uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
constexpr uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

template <size_t Off, size_t N>
constexpr uint8_t byte_at(const Header<N>& h) {
    static_assert(Off + 1 <= N, "field outside the header");
    return h[Off];
}
template <size_t Off, size_t N>
constexpr uint16_t le16_at(const Header<N>& h) {
    static_assert(Off + 2 <= N, "field outside the header");
    return le16(h.data() + Off);
}
template <size_t Off, size_t N>
constexpr uint32_t le32_at(const Header<N>& h) {
    static_assert(Off + 4 <= N, "field outside the header");
    return le32(h.data() + Off);
}

template <size_t Off, size_t N>
constexpr uint16_t be16_at(const Header<N>& h) {
    static_assert(Off + 2 <= N, "field outside the header");
    return be16(h.data() + Off);
}
template <size_t Off, size_t N>
constexpr uint32_t be32_at(const Header<N>& h) {
    static_assert(Off + 4 <= N, "field outside the header");
    return be32(h.data() + Off);
}

// Whether the header holds the characters of text (without its NUL) at Off.
template <size_t Off, size_t N, size_t L>
bool text_at(const Header<N>& h, const char (&text)[L]) {
    static_assert(Off + L - 1 <= N, "field outside the header");
    return std::memcmp(h.data() + Off, text, L - 1) == 0;
}

// TIFF names its byte order in the file.
enum class ByteOrder { Little, Big };

template <size_t Off, size_t N>
constexpr uint16_t u16_at(const Header<N>& h, ByteOrder order) {
    static_assert(Off + 2 <= N, "field outside the header");
    return order == ByteOrder::Little ? le16(h.data() + Off) : be16(h.data() + Off);
}
template <size_t Off, size_t N>
constexpr uint32_t u32_at(const Header<N>& h, ByteOrder order) {
    static_assert(Off + 4 <= N, "field outside the header");
    return order == ByteOrder::Little ? le32(h.data() + Off) : be32(h.data() + Off);
}

// 2^bits as a 64-bit count; a depth whose count no 64-bit number holds gives 0.
constexpr long long colour_count(unsigned bits) {
    return bits < 63 ? 1LL << bits : 0;
}

// Widths and heights are shown as the signed 16-bit numbers the format's fields
// were on the machines that wrote them.
constexpr int as_short(long value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace tv::image
