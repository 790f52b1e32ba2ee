// TIFF pictures: width, height and colour count from the tags of the first image
// file directory (IFD), and whether the picture is black and white or gray.
//
//  Header, 8 bytes:
//  +0  "II" (little-endian) or "MM" (big-endian): the order of every later value
//  +2  u16 42
//  +4  u32 offset of the first IFD
//
//  IFD: u16 entry count, then that many entries of 12 bytes:
//  +0  u16 tag
//  +2  u16 type: 1 byte, 3 short (16 bits), 4 long (32 bits), others
//  +4  u32 count of values
//  +8  the value itself when it fits in 4 bytes (left-justified), else its offset
//
// The entries are read one at a time through the file, so neither the directory's
// offset nor its entry count decides how much is held in memory.
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

using image::ByteOrder;

constexpr size_t kHeaderSize = 8;
constexpr size_t kByteOrder = 0;
constexpr size_t kMagic = 2;
constexpr size_t kFirstIfd = 4;

constexpr size_t kCountSize = 2;
constexpr size_t kCount = 0;

constexpr size_t kEntrySize = 12;
constexpr size_t kTag = 0;
constexpr size_t kType = 2;
constexpr size_t kValueCount = 4;
constexpr size_t kValue = 8;

constexpr uint16_t kTiffMagic = 42;

enum FieldType : uint16_t { kTypeByte = 1, kTypeShort = 3, kTypeLong = 4 };

enum Tag : uint16_t {
    kTagWidth = 256,
    kTagHeight = 257,
    kTagBitsPerSample = 258,
    kTagPhotometric = 262,
    kTagSamplesPerPixel = 277,
    kTagGrayResponseUnit = 290,
    kTagGrayResponseCurve = 291,
};

// Photometric interpretations below 2: white is zero, black is zero.
constexpr int kFirstColourPhotometric = 2;

// The value of an entry with at most one value, as a 16-bit signed number like
// every number the description shows; entries with more values count as 0.
int entry_value(const image::Header<kEntrySize>& e, ByteOrder order) {
    if (image::u32_at<kValueCount>(e, order) > 1) return 0;
    switch (image::u16_at<kType>(e, order)) {
        case kTypeByte:
            return static_cast<int8_t>(image::byte_at<kValue>(e));
        case kTypeShort:
            return image::as_short(image::u16_at<kValue>(e, order));
        case kTypeLong:
            return image::as_short(static_cast<long>(image::u32_at<kValue>(e, order)));
        default:
            return 0;
    }
}

bool describe(platform::File& file, char* text, size_t text_size) {
    image::Header<kHeaderSize> h;
    if (!image::read_header(file, h)) return false;
    ByteOrder order;
    if (image::text_at<kByteOrder>(h, "II"))
        order = ByteOrder::Little;
    else if (image::text_at<kByteOrder>(h, "MM"))
        order = ByteOrder::Big;
    else
        return false;
    if (image::u16_at<kMagic>(h, order) != kTiffMagic) return false;

    image::Header<kCountSize> count;
    if (!file.seek(image::u32_at<kFirstIfd>(h, order), SEEK_SET) ||
        !image::read_header(file, count))
        return false;
    int width = 0, height = 0, bits_per_sample = 0, samples = 0;
    bool monochrome = false;
    for (uint16_t n = image::u16_at<kCount>(count, order); n > 0; --n) {
        image::Header<kEntrySize> e;
        if (!image::read_header(file, e)) return false;
        int value = entry_value(e, order);
        switch (image::u16_at<kTag>(e, order)) {
            case kTagWidth:
                width = value;
                break;
            case kTagHeight:
                height = value;
                break;
            case kTagBitsPerSample:
                bits_per_sample = value;
                break;
            case kTagSamplesPerPixel:
                samples = value;
                break;
            case kTagPhotometric:
                if (value < kFirstColourPhotometric) monochrome = true;
                break;
            case kTagGrayResponseUnit:
            case kTagGrayResponseCurve:
                monochrome = true;
                break;
            default:
                break;
        }
    }

    int bits = bits_per_sample * samples;
    // 2^bits as a 16-bit number: 15 bits and more give no positive count.
    int colours =
        bits > 0 && bits < 16 ? static_cast<int16_t>(static_cast<uint16_t>(1u << bits)) : 0;
    int n = std::snprintf(text, text_size, "%dx%d", width, height);
    if (colours > 0) n += std::snprintf(text + n, text_size - n, "x%d", colours);
    if (monochrome) std::snprintf(text + n, text_size - n, ", monochrome");
    return true;
}

}  // namespace

void tifadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "tifadd", " is corrupted or not a TIF image\n", describe);
}

}  // namespace tv
