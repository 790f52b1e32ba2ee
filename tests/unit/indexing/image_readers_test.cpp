// The image readers: the description each gives its picture, the category it
// replaces, the question before reading, running out of memory, and the message
// for files that are not the format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console/keyboard.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "image_cases.h"
#include "image_catalog.h"
#include "platform/memory.h"

namespace tv {
namespace {

using test::ImageCatalog;
using test::kImageCases;
using test::pictures_dir;
using test::run_image_reader;

class ImageReaderTest : public ::testing::Test {
  protected:
    // The "DOS" writing method: everything the readers print is in the stream.
    void SetUp() override { term = &test::use_headless(kMethodDos); }
    bool printed(const std::string& text) const {
        return term->stream().find(text) != std::string::npos;
    }
    // The corruption message for dir/name, without its final new line.
    static std::string corruption(ArchiveReader reader, const std::string& dir, const char* name) {
        std::string text = test::corrupted_text(reader);
        return dir + name + text.substr(0, text.size() - 1);
    }
    platform::HeadlessTerminal* term = nullptr;
};

TEST_F(ImageReaderTest, DescribesEveryFixtureReplacingItsCategory) {
    for (const auto& c : kImageCases) {
        ImageCatalog cat(c.file, "OLD CATEGORY");
        EXPECT_EQ(run_image_reader(c.reader, pictures_dir(), c.file), c.description) << c.file;
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// The picture's record past the 65,535th (an Extended edition's catalogue) gets
// the description; the record a word's width before it keeps its category.
TEST_F(ImageReaderTest, ThePicturePastAWordGetsItsOwnDescription) {
    constexpr uint32_t kFiles = 70000, kNear = kFiles - 1 - 65536;
    test::make_wide_tables(kFiles + 1, 2, 2);
    test::add_test_disk("WIDE");
    Catalog& c = catalog();
    for (uint32_t i = 0; i < kFiles; ++i) {
        std::strcpy(c.file_table[i].name, i == kFiles - 1 ? "COLOR256" : "OTHER");
        std::strcpy(c.file_table[i].ext, i == kFiles - 1 ? "GIF" : "TXT");
    }
    c.file_table[kNear].category = mem::copy_text("KEPT");
    c.file_count = kFiles;
    EXPECT_EQ(run_image_reader(gifadd, pictures_dir(), "COLOR256.GIF"), "320x200x256");
    EXPECT_STREQ(c.file_table[kNear].category, "KEPT");
}

TEST_F(ImageReaderTest, FilesNotOfTheFormatKeepTheirCategoryAndAreReported) {
    struct Case {
        ArchiveReader reader;
        const char* file;
    } cases[] = {
        {gifadd, "TRAILER.GIF"},   // the trailer right after the header: no image
        {gifadd, "WIN24.BMP"},     // no GIF signature
        {bmpadd, "COLOR256.GIF"},  // no BM
        {bmpadd, "WIN640.BMP"},    // see below: cut to 53 bytes
        {pcxadd, "TIFRGB.TIF"},    // no 0Ah
        {tifadd, "PCX8.PCX"},      // no byte order mark
    };
    test::ImageScratchDir scratch;
    auto bmp = test::read_fixture(pictures_dir() + "WIN640.BMP");
    scratch.write("WIN640.BMP", bmp, bmp.size() - 1);
    for (const Case& c : cases) {
        std::string dir = std::strcmp(c.file, "WIN640.BMP") == 0 ? scratch.dir() : pictures_dir();
        term->clear_stream();
        ImageCatalog cat(c.file, "OLD CATEGORY");
        EXPECT_EQ(run_image_reader(c.reader, dir, c.file), "OLD CATEGORY") << c.file;
        EXPECT_TRUE(printed(corruption(c.reader, dir, c.file))) << c.file << ": " << term->stream();
    }
}

TEST_F(ImageReaderTest, MissingFileIsReportedAndLeftAlone) {
    ImageCatalog cat("NOSUCH.GIF", "OLD CATEGORY");
    EXPECT_EQ(run_image_reader(gifadd, pictures_dir(), "NOSUCH.GIF"), "OLD CATEGORY");
    EXPECT_TRUE(printed("Unable to open " + pictures_dir() + "NOSUCH.GIF"));
}

// Fields changed in a copy of a fixture: the boundaries of the layouts and of the
// numbers the texts show.
TEST_F(ImageReaderTest, PatchedHeaders) {
    struct Case {
        ArchiveReader reader;
        const char* file;
        size_t offset;
        std::vector<uint8_t> bytes;
        const char* description;  // null: the corruption message
    } cases[] = {
        // BMP info-header size: below 12 is no BMP, 12 to 15 is OS/2 (16-bit fields
        // at 18, 20 and 24, here the halves of the Windows fields), 16 Windows.
        {bmpadd, "WIN24.BMP", 14, {11, 0, 0, 0}, nullptr},
        {bmpadd, "WIN24.BMP", 14, {12, 0, 0, 0}, "5x0x1"},
        {bmpadd, "WIN24.BMP", 14, {15, 0, 0, 0}, "5x0x1"},
        {bmpadd, "WIN24.BMP", 14, {16, 0, 0, 0}, "5x3x16777216"},
        // Bits per pixel: counted in 64 bits up to 2^62; no count beyond.
        {bmpadd, "WIN24.BMP", 28, {62, 0}, "5x3x4611686018427387904"},
        {bmpadd, "WIN24.BMP", 28, {63, 0}, "5x3x0"},
        {bmpadd, "WIN24.BMP", 28, {0xFF, 0xFF}, "5x3x0"},
        // Widths and heights are signed 16-bit numbers.
        {bmpadd, "WIN24.BMP", 18, {0x40, 0x9C, 0, 0}, "-25536x3x16777216"},
        {bmpadd, "WIN24.BMP", 22, {0xFD, 0xFF, 0xFF, 0xFF}, "5x-3x16777216"},  // top down
        {gifadd, "LOCAL.GIF", 0x18, {0x00, 0x80}, "-32768x2x4"},               // image width
        {pcxadd, "PCX8.PCX", 4, {4, 0}, "0x3x256, monochrome"},                // Xmin past Xmax
        {pcxadd, "PCX8.PCX", 8, {0xFE, 0xFF}, "-1x3x256, monochrome"},         // Xmax
        // PCX bits: planes 0 means bits per pixel alone; 15 bits give the 16-bit
        // count -32768; a colour palette is not monochrome.
        {pcxadd, "PCX24.PCX", 65, {0}, "4x3x256, monochrome"},
        {pcxadd, "PCX24.PCX", 3, {5}, "4x3x-32768, monochrome"},
        {pcxadd, "PCX16.PCX", 16, {0, 0, 0}, "4x3x4"},  // only the first entry gray
        {pcxadd, "PCX16.PCX", 68, {2, 0}, "4x3x4, grayscale"},
        // TIFF: the magic number and the byte order mark.
        {tifadd, "TIFRGB.TIF", 2, {43, 0}, nullptr},
        {tifadd, "TIFMM.TIF", 0, {'I', 'M'}, nullptr},
        // An IFD far beyond the end of the file, and one in the middle of nowhere.
        {tifadd, "TIFRGB.TIF", 4, {0xF0, 0xFF, 0xFF, 0xFF}, nullptr},
        {tifadd, "TIFGRAY.TIF", 4, {0x00, 0x01, 0x00, 0x00}, nullptr},
        // GIF: the global table's size field says 256 entries on a 2-entry table.
        {gifadd, "GIFEXT.GIF", 10, {0xF7}, nullptr},
        // PNG: the whole 32-bit sides, up to PNG's largest; no side of 0; depths
        // the colour type does not take; the first chunk not the header.
        {pngadd, "RGB8.PNG", 16, {0x7F, 0xFF, 0xFF, 0xFF}, "2147483647x5x16777216"},
        {pngadd, "RGB8.PNG", 16, {0x80, 0, 0, 0}, nullptr},
        {pngadd, "RGB8.PNG", 20, {0, 0, 0, 0}, nullptr},
        {pngadd, "RGB8.PNG", 24, {4}, nullptr},   // RGB of 4 bits
        {pngadd, "PAL4.PNG", 24, {16}, nullptr},  // palette of 16 bits
        {pngadd, "GRAY1.PNG", 25, {5}, nullptr},  // no colour type 5
        {pngadd, "GRAY1.PNG", 12, {'I', 'D', 'A', 'T'}, nullptr},
        {pngadd, "RGBA16.PNG", 24, {8}, "3x2x4294967296"},
        // JPEG: the sides as unsigned 16-bit numbers; no components; a frame
        // segment too short for its fields.
        {jpgadd, "BASE.JPG", 2, {0xFF, 0xD9}, nullptr},  // the end of the image first
        {jpgadd, "BASE.JPG", 163, {0xFF, 0xFF, 0xFF, 0xFE}, "65534x65535x16777216"},
        {jpgadd, "BASE.JPG", 167, {0}, nullptr},
        {jpgadd, "BASE.JPG", 160, {0, 7}, nullptr},
        {jpgadd, "BASE.JPG", 160, {0, 1}, nullptr},        // a length below its own two bytes
        {jpgadd, "BASE.JPG", 158, {0xFF, 0xDA}, nullptr},  // a scan before any frame
        {jpgadd, "BASE.JPG", 158, {0xFF, 0xC4}, nullptr},  // a table is no frame: the scan follows
    };
    test::ImageScratchDir scratch;
    for (const Case& c : cases) {
        auto bytes = test::read_fixture(pictures_dir() + c.file);
        ASSERT_LE(c.offset + c.bytes.size(), bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.offset));
        scratch.write(c.file, bytes, bytes.size());
        term->clear_stream();
        ImageCatalog cat(c.file, "OLD CATEGORY");
        std::string got = run_image_reader(c.reader, scratch.dir(), c.file);
        std::string where = std::string(c.file) + " at " + std::to_string(c.offset);
        if (c.description) {
            EXPECT_EQ(got, c.description) << where;
        } else {
            EXPECT_EQ(got, "OLD CATEGORY") << where;
            EXPECT_TRUE(printed(corruption(c.reader, scratch.dir(), c.file))) << where;
        }
    }
}

// A TIFF directory that claims 65535 entries where a few follow is read entry by
// entry up to the end of the file.
TEST_F(ImageReaderTest, TiffEntryCountBeyondTheFile) {
    auto bytes = test::read_fixture(pictures_dir() + "TIFGRAY.TIF");
    size_t ifd =
        bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<size_t>(bytes[7]) << 24);
    ASSERT_LT(ifd + 2, bytes.size());
    bytes[ifd] = bytes[ifd + 1] = 0xFF;
    test::ImageScratchDir scratch;
    scratch.write("TIFGRAY.TIF", bytes, bytes.size());
    ImageCatalog cat("TIFGRAY.TIF", "OLD CATEGORY");
    EXPECT_EQ(run_image_reader(tifadd, scratch.dir(), "TIFGRAY.TIF"), "OLD CATEGORY");
    EXPECT_TRUE(printed(corruption(tifadd, scratch.dir(), "TIFGRAY.TIF")));
}

// The directory walk gives every file the automatic category first; a picture's
// description takes its place and the automatic text's block is released.
TEST_F(ImageReaderTest, DescriptionReplacesTheAutomaticCategory) {
    settings().auto_category = 1;
    std::strcpy(settings().auto_category_text, "PICTURES");
    for (const auto& c : kImageCases) {
        ImageCatalog cat(c.file, settings().auto_category_text);
        int64_t used = mem::used_bytes();
        EXPECT_EQ(run_image_reader(c.reader, pictures_dir(), c.file), c.description) << c.file;
        int64_t grown = static_cast<int64_t>(std::strlen(c.description)) -
                        static_cast<int64_t>(std::strlen("PICTURES"));
        EXPECT_EQ(mem::used_bytes() - used, grown) << c.file;
    }
}

TEST_F(ImageReaderTest, AskBeforeExtracting) {
    settings().ask_before_extracting = 1;
    struct Case {
        uint16_t key;
        const char* category;
    } cases[] = {{'N', "PICTURES"}, {'Y', "320x200x256"}, {key::kEnter, "320x200x256"}};
    for (const Case& c : cases) {
        term->clear_stream();
        term->push_key(c.key);
        ImageCatalog cat("COLOR256.GIF", "PICTURES");
        EXPECT_EQ(run_image_reader(gifadd, pictures_dir(), "COLOR256.GIF"), c.category);
        EXPECT_TRUE(printed("Extract file/comment info from COLOR256.GIF? "));
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// Without room for the new text the old category stays and the reader says so,
// waiting for a key; with the text copied but little memory left the usual
// notice follows.
TEST_F(ImageReaderTest, OutOfMemory) {
    const char* files[] = {"COLOR256.GIF", "WIN24.BMP", "PCX8.PCX", "TIFGRAY.TIF"};
    for (const auto& c : kImageCases) {
        if (std::find_if(std::begin(files), std::end(files), [&](const char* f) {
                return std::strcmp(f, c.file) == 0;
            }) == std::end(files))
            continue;
        struct Step {
            int64_t room;
            const char* category;
            std::string message;
        } steps[] = {
            {3, "OLD CATEGORY", std::string("Out of memory in ") + test::reader_name(c.reader)},
            {200, c.description, "Almost out of memory, directory partially processed"},
        };
        for (const Step& s : steps) {
            ImageCatalog cat(c.file, "OLD CATEGORY");
            term->clear_stream();
            term->push_key(' ');
            mem::set_budget(mem::used_bytes() + s.room);
            std::string got = run_image_reader(c.reader, pictures_dir(), c.file);
            mem::set_budget(mem::default_budget());
            EXPECT_EQ(got, s.category) << c.file;
            EXPECT_TRUE(printed(s.message)) << c.file << ": " << term->stream();
            EXPECT_EQ(term->keys_left(), 0u) << c.file;
        }
    }
}

}  // namespace
}  // namespace tv
