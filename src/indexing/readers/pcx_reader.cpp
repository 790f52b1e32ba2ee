// PCX pictures: size from the window corners, colour count from the bits per
// pixel and planes, and whether the palette is gray.
//
//  Header, 128 bytes (all values little-endian):
//  +0  0Ah            manufacturer
//  +1  version
//  +2  encoding
//  +3  bits per pixel per plane
//  +4  u16 Xmin   +6  u16 Ymin   +8  u16 Xmax   +10 u16 Ymax
//  +12 u16 horizontal dpi   +14 u16 vertical dpi
//  +16 palette: 16 entries of R, G, B (48 bytes)
//  +64 reserved
//  +65 number of planes
//  +66 u16 bytes per line per plane
//  +68 u16 palette type: 1 colour or black and white, 2 grayscale
//  +70 screen size, then filler up to 128
#include <algorithm>
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kManufacturer = 0;
constexpr size_t kBitsPerPixel = 3;
constexpr size_t kXmin = 4;
constexpr size_t kYmin = 6;
constexpr size_t kXmax = 8;
constexpr size_t kYmax = 10;
constexpr size_t kPalette = 16;
constexpr size_t kPlanes = 65;
constexpr size_t kPaletteType = 68;

constexpr uint8_t kZsoft = 0x0A;
constexpr uint16_t kGrayscalePalette = 2;
constexpr int kPaletteEntries = 16;

// Whether the first n entries of the header palette are gray.
bool palette_gray(const image::Header<kHeaderSize>& h, int n) {
    static_assert(kPalette + 3 * kPaletteEntries <= kHeaderSize, "palette outside the header");
    for (int i = 0; i < n; ++i) {
        const uint8_t* rgb = h.data() + kPalette + 3 * i;
        if (rgb[0] != rgb[1] || rgb[0] != rgb[2]) return false;
    }
    return true;
}

bool describe(platform::File& file, char* text, size_t text_size) {
    image::Header<kHeaderSize> h;
    if (!image::read_header(file, h) || image::byte_at<kManufacturer>(h) != kZsoft) return false;
    int width = image::le16_at<kXmax>(h) - image::le16_at<kXmin>(h) + 1;
    int height = image::le16_at<kYmax>(h) - image::le16_at<kYmin>(h) + 1;
    int planes = image::byte_at<kPlanes>(h);
    int bits = image::byte_at<kBitsPerPixel>(h) * (planes != 0 ? planes : 1);
    // 2^bits as a 16-bit number: 15 bits give -32768, 16 and more 0.
    int colours = bits < 16 ? static_cast<int16_t>(static_cast<uint16_t>(1u << bits)) : 0;
    const char* suffix = "";
    if (image::le16_at<kPaletteType>(h) == kGrayscalePalette)
        suffix = ", grayscale";
    else if (palette_gray(h, std::min(colours, kPaletteEntries)))
        suffix = ", monochrome";
    std::snprintf(text, text_size, "%dx%dx%d%s", image::as_short(width), image::as_short(height),
                  colours, suffix);
    return true;
}

}  // namespace

void pcxadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "pcxadd", " is corrupted or not a PCX image\n", describe);
}

}  // namespace tv
