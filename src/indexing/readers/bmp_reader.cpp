// BMP pictures with a Windows 3 (or later) or an OS/2 header: width, height and
// the colour count 2^bits per pixel.
//
//  File header, 14 bytes:
//  +0  'B' 'M'        signature
//  +2  u32 LE         file size
//  +6  u32            reserved
//  +10 u32 LE         offset of the pixels
//  Info header, its size first:
//  +14 u32 LE         header size: 12 to 15 OS/2, 16 and more Windows
//
//  Windows (40 bytes and the later 108 and 124):   OS/2 (12 bytes):
//  +18 s32 LE width                                 +18 u16 LE width
//  +22 s32 LE height (negative: top down)           +20 u16 LE height
//  +26 u16 LE planes                                +22 u16 LE planes
//  +28 u16 LE bits per pixel                        +24 u16 LE bits per pixel
//
// 54 bytes are read, as much as a Windows 3 header takes.
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

constexpr size_t kHeaderSize = 54;
constexpr size_t kSignature = 0;
constexpr size_t kInfoSize = 14;
constexpr size_t kWinWidth = 18;
constexpr size_t kWinHeight = 22;
constexpr size_t kWinBits = 28;
constexpr size_t kOs2Width = 18;
constexpr size_t kOs2Height = 20;
constexpr size_t kOs2Bits = 24;

constexpr uint32_t kSmallestInfo = 12;
constexpr uint32_t kSmallestWindowsInfo = 16;

bool describe(platform::File& file, char* text, size_t text_size) {
    image::Header<kHeaderSize> h;
    if (!image::read_header(file, h) || !image::text_at<kSignature>(h, "BM")) return false;
    uint32_t info_size = image::le32_at<kInfoSize>(h);
    if (info_size < kSmallestInfo) return false;
    int width, height, bits;
    if (info_size >= kSmallestWindowsInfo) {
        // The low 16 bits of the 32-bit fields.
        width = image::as_short(image::le16_at<kWinWidth>(h));
        height = image::as_short(image::le16_at<kWinHeight>(h));
        bits = image::le16_at<kWinBits>(h);
    } else {
        width = image::as_short(image::le16_at<kOs2Width>(h));
        height = image::as_short(image::le16_at<kOs2Height>(h));
        bits = image::le16_at<kOs2Bits>(h);
    }
    // 2^bits counted in 64 bits: at 32 bits per pixel a 32-bit count would overflow
    // to 0.  A depth whose count no 64-bit number holds gives 0.
    long long colours = bits < 63 ? 1LL << bits : 0;
    std::snprintf(text, text_size, "%dx%dx%lld", width, height, colours);
    return true;
}

}  // namespace

void bmpadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "bmpadd",
                      " is corrupted or not a WIN-3 or OS/2 BMP image\n", describe);
}

}  // namespace tv
