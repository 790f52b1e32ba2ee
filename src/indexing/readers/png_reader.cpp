// PNG pictures: width, height and the colour count 2^bits per pixel from the
// image header, the chunk every PNG file starts with.
//
//  +0  89 'P' 'N' 'G' 0D 0A 1A 0A   signature
//  +8  u32 BE    chunk length, 13 for IHDR
//  +12 'I' 'H' 'D' 'R'              chunk type
//  +16 u32 BE    width (1 to 2^31 - 1)
//  +20 u32 BE    height (1 to 2^31 - 1)
//  +24 u8        bit depth per channel (1, 2, 4, 8, 16)
//  +25 u8        colour type: 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGB + alpha
//  +26 u8        compression, +27 filter, +28 interlace
//
// Bits per pixel are the bit depth times the channels of the colour type; a
// palette picture counts its index depth.  The width and height are shown whole:
// a PNG picture is often wider than a signed 16-bit number.
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

constexpr size_t kHeaderSize = 29;
constexpr size_t kSignature = 0;
constexpr size_t kChunkLength = 8;
constexpr size_t kChunkType = 12;
constexpr size_t kWidth = 16;
constexpr size_t kHeight = 20;
constexpr size_t kBitDepth = 24;
constexpr size_t kColourType = 25;

constexpr uint32_t kHeaderChunkLength = 13;
constexpr uint32_t kLargestSide = 0x7FFFFFFF;

// Channels of a colour type with the bit depths it allows; 0 for a type PNG does
// not define or a depth the type does not take.
unsigned channels(unsigned colour_type, unsigned depth) {
    bool low_depth = depth == 1 || depth == 2 || depth == 4;
    bool high_depth = depth == 8 || depth == 16;
    switch (colour_type) {
        case 0:
            return low_depth || high_depth ? 1 : 0;
        case 2:
            return high_depth ? 3 : 0;
        case 3:
            return low_depth || depth == 8 ? 1 : 0;
        case 4:
            return high_depth ? 2 : 0;
        case 6:
            return high_depth ? 4 : 0;
        default:
            return 0;
    }
}

bool describe(platform::File& file, char* text, size_t text_size) {
    image::Header<kHeaderSize> h;
    if (!image::read_header(file, h) || !image::text_at<kSignature>(h, "\x89PNG\r\n\x1A\n") ||
        image::be32_at<kChunkLength>(h) != kHeaderChunkLength ||
        !image::text_at<kChunkType>(h, "IHDR"))
        return false;
    uint32_t width = image::be32_at<kWidth>(h);
    uint32_t height = image::be32_at<kHeight>(h);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    unsigned depth = image::byte_at<kBitDepth>(h);
    unsigned n = channels(image::byte_at<kColourType>(h), depth);
    if (n == 0) return false;
    std::snprintf(text, text_size, "%ux%ux%lld", static_cast<unsigned>(width),
                  static_cast<unsigned>(height), image::colour_count(depth * n));
    return true;
}

}  // namespace

void pngadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "pngadd", " is corrupted or not a PNG image\n", describe);
}

}  // namespace tv
