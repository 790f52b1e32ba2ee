// The picture fixtures and what the image readers make of them.
#pragma once

#include "indexing/archive_frame.h"

namespace tv::test {

struct ImageCase {
    ArchiveReader reader;
    const char* file;         // in tests/fixtures/pictures
    const char* description;  // the category the reader gives the file
};

inline constexpr ImageCase kImageCases[] = {
    {gifadd, "COLOR256.GIF", "320x200x256"},
    {gifadd, "GRAY256.GIF", "320x200x256, monochrome"},
    {gifadd, "GIFEXT.GIF", "4x2x2"},  // extension blocks before the image
    {gifadd, "LOCAL.GIF", "6x2x4"},   // a local table of colours after a gray global one
    {bmpadd, "WIN24.BMP", "5x3x16777216"},
    {bmpadd, "WIN640.BMP", "640x480x16777216"},  // the headers of a real file, no pixels
    {bmpadd, "OS2BPP4.BMP", "6x4x16"},
    {bmpadd, "WIN32.BMP", "3x2x4294967296"},
    {pcxadd, "PCX8.PCX", "4x3x256, monochrome"},  // header palette all zeros
    {pcxadd, "PCX16.PCX", "4x3x4"},               // colours in the header palette
    {pcxadd, "PCX24.PCX", "4x3x0, monochrome"},
    {pcxadd, "PCXGRAY.PCX", "5x3x256, grayscale"},
    {tifadd, "TIFRGB.TIF", "4x3"},  // three bits-per-sample values
    {tifadd, "TIFBILEV.TIF", "5x3x2, monochrome"},
    {tifadd, "TIFMM.TIF", "6x2x2"},
    {tifadd, "TIFGRAY.TIF", "3x5x256, monochrome"},
    {pngadd, "RGB8.PNG", "7x5x16777216"},
    {pngadd, "RGBA16.PNG", "3x2x0"},  // 64 bits per pixel: no 64-bit count holds 2^64
    {pngadd, "PAL4.PNG", "6x9x16"},   // a palette picture counts its index depth
    {pngadd, "GRAY1.PNG", "9x2x2"},
    {pngadd, "GRAYA8.PNG", "4x4x65536"},
    {jpgadd, "BASE.JPG", "9x4x16777216"},
    {jpgadd, "PROG.JPG", "33x17x256"},  // progressive, its frame after the tables
    {jpgadd, "CMYK.JPG", "5x6x4294967296"},
};

// Each reader's text after the directory and name when the file does not fit.
inline const char* corrupted_text(ArchiveReader reader) {
    if (reader == gifadd) return " is corrupted or not a GIF image\n";
    if (reader == bmpadd) return " is corrupted or not a WIN-3 or OS/2 BMP image\n";
    if (reader == pcxadd) return " is corrupted or not a PCX image\n";
    if (reader == pngadd) return " is corrupted or not a PNG image\n";
    if (reader == jpgadd) return " is corrupted or not a JPEG image\n";
    return " is corrupted or not a TIF image\n";
}

inline const char* reader_name(ArchiveReader reader) {
    if (reader == gifadd) return "gifadd";
    if (reader == bmpadd) return "bmpadd";
    if (reader == pcxadd) return "pcxadd";
    if (reader == pngadd) return "pngadd";
    if (reader == jpgadd) return "jpgadd";
    return "tifadd";
}

}  // namespace tv::test
