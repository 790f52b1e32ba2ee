// JPEG pictures (JFIF, Exif and the bare stream; baseline, extended, progressive
// and lossless): width, height and the colour count 2^(8 x components) from the
// first start-of-frame segment.
//
//  FF D8                  start of image, first in the file
//  then segments:
//  FF (FF...) m           a marker: FF, any fill FFs, the marker byte m
//  u16 BE   length        of the segment, these two bytes included (at least 2)
//  ...      length - 2 bytes of the segment
//  Markers without a length: 01 (TEM) and D0-D7 (restart).  Start of frame
//  (C0-C3, C5-C7, C9-CB, CD-CF; not C4 DHT, C8 JPG, CC DAC) holds:
//  +0  u8      sample precision
//  +1  u16 BE  height (0: given later by a DNL segment)
//  +3  u16 BE  width
//  +5  u8      number of components
//  Start of scan (DA) or end of image (D9) before any frame: not a picture.
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

constexpr int kMarkerStart = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;

constexpr size_t kFrameSize = 6;
constexpr size_t kHeight = 1;
constexpr size_t kWidth = 3;
constexpr size_t kComponents = 5;

constexpr unsigned kBitsPerComponent = 8;

bool is_frame(int m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
bool has_no_length(int m) {
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

// The next marker byte, after its FF and any fill FFs; -1 when the file ends or
// the bytes there are not a marker.
int next_marker(platform::File& file) {
    if (file.getc() != kMarkerStart) return -1;
    int m;
    while ((m = file.getc()) == kMarkerStart) {
    }
    return m == 0 ? -1 : m;
}

bool describe(platform::File& file, char* text, size_t text_size) {
    if (file.getc() != kMarkerStart || file.getc() != kStartOfImage) return false;
    while (true) {
        int m = next_marker(file);
        if (m < 0 || m == kEndOfImage || m == kStartOfScan || m == kStartOfImage) return false;
        if (has_no_length(m)) continue;
        image::Header<2> length_field;
        if (!image::read_header(file, length_field)) return false;
        uint16_t length = image::be16_at<0>(length_field);
        if (length < 2) return false;
        if (!is_frame(m)) {
            if (!file.seek(length - 2, SEEK_CUR)) return false;
            continue;
        }
        image::Header<kFrameSize> frame;
        if (length < 2 + kFrameSize || !image::read_header(file, frame)) return false;
        unsigned components = image::byte_at<kComponents>(frame);
        if (components == 0) return false;
        std::snprintf(text, text_size, "%ux%ux%lld", unsigned{image::be16_at<kWidth>(frame)},
                      unsigned{image::be16_at<kHeight>(frame)},
                      image::colour_count(kBitsPerComponent * components));
        return true;
    }
}

}  // namespace

void jpgadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "jpgadd", " is corrupted or not a JPEG image\n", describe);
}

}  // namespace tv
