// GIF pictures (87a and 89a): the size of the first image and the colour count of
// the last colour table read before it.
//
//  Header and logical screen descriptor, 13 bytes:
//  +0  'G' 'I' 'F'          signature
//  +3  "87a" or "89a"       version
//  +6  u16 LE               screen width
//  +8  u16 LE               screen height
//  +10 flags                bit 7: a global colour table follows;
//                           bits 0-2: n, the table holds 2^(n+1) entries
//  +11 background index
//  +12 aspect ratio
//  [global colour table]    2^(n+1) entries of R, G, B
//
//  Then blocks, each led by one byte:
//  '!' (21h) label, sub-blocks {size byte, size bytes}..., size 0   an extension
//  ',' (2Ch) image descriptor, 9 bytes:
//      +0 left  +2 top  +4 u16 LE width  +6 u16 LE height
//      +8 flags (bit 7 and bits 0-2 as above, for a local colour table)
//      [local colour table]
#include <cstdio>

#include "indexing/archive_frame.h"
#include "indexing/readers/image_fields.h"
#include "indexing/readers/image_frame.h"

namespace tv {
namespace {

constexpr size_t kScreenSize = 13;
constexpr size_t kSignature = 0;
constexpr size_t kScreenFlags = 10;

constexpr size_t kImageSize = 9;
constexpr size_t kImageWidth = 4;
constexpr size_t kImageHeight = 6;
constexpr size_t kImageFlags = 8;

constexpr uint8_t kHasTable = 0x80;
constexpr uint8_t kTableSizeBits = 0x07;
constexpr int kExtensionIntroducer = 0x21;
constexpr int kImageSeparator = 0x2C;

// At most 2^8 entries of 3 bytes.
constexpr size_t kMaxTableBytes = 256 * 3;

struct ColourTable {
    int count = 0;
    bool gray = false;
};

// Reads a colour table announced by a flags byte; false on a short read.
bool read_colour_table(platform::File& file, uint8_t flags, ColourTable& table) {
    int entries = 1 << ((flags & kTableSizeBits) + 1);
    uint8_t bytes[kMaxTableBytes];
    size_t n = static_cast<size_t>(entries) * 3;
    if (file.read(bytes, n) != n) return false;
    table.count = entries;
    table.gray = true;
    for (size_t i = 0; i < n && table.gray; i += 3)
        if (bytes[i] != bytes[i + 1] || bytes[i] != bytes[i + 2]) table.gray = false;
    return true;
}

// Moves past n bytes; false when that fails or ends at the end of the file,
// where at least one more byte must follow.
bool skip(platform::File& file, int n) {
    int64_t size = file.size();
    int64_t target = file.tell() + n;
    if (size >= 0 && target >= size) return false;
    return file.seek(n, SEEK_CUR);
}

// Skips the extension blocks in front of the image; the byte after them, or -1.
int skip_extensions(platform::File& file) {
    int c = file.getc();
    while (c == kExtensionIntroducer) {
        if (file.getc() < 0) return -1;  // the label
        for (;;) {
            int size = file.getc();
            if (size < 0) return -1;
            if (size == 0) break;
            if (!skip(file, size)) return -1;
        }
        c = file.getc();
    }
    return c;
}

// The description of the file's first image, or false when the file is no GIF.
bool describe(platform::File& file, char* text, size_t text_size) {
    image::Header<kScreenSize> screen;
    if (!image::read_header(file, screen) || !image::text_at<kSignature>(screen, "GIF"))
        return false;
    ColourTable table;
    uint8_t screen_flags = image::byte_at<kScreenFlags>(screen);
    if ((screen_flags & kHasTable) && !read_colour_table(file, screen_flags, table)) return false;

    if (skip_extensions(file) != kImageSeparator) return false;
    image::Header<kImageSize> descriptor;
    if (!image::read_header(file, descriptor)) return false;
    uint8_t image_flags = image::byte_at<kImageFlags>(descriptor);
    if ((image_flags & kHasTable) && !read_colour_table(file, image_flags, table)) return false;

    std::snprintf(text, text_size, "%dx%dx%d%s",
                  image::as_short(image::le16_at<kImageWidth>(descriptor)),
                  image::as_short(image::le16_at<kImageHeight>(descriptor)), table.count,
                  table.gray ? ", monochrome" : "");
    return true;
}

}  // namespace

void gifadd(const char* search_spec, const char* name, int) {
    image::read_image(search_spec, name, "gifadd", " is corrupted or not a GIF image\n", describe);
}

}  // namespace tv
