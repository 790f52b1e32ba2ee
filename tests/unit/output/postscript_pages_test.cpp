// The shipped printer definitions, read as they are, and the PostScript versions
// of labels and covers checked by Ghostscript: every file parses, and a cover
// rendered to a picture has its text inside its frame.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "output/columns/multi_column.h"
#include "output/labels/disk_labels.h"
#include "output/printer/printer_definition.h"
#include "output_fixture.h"

namespace tv {
namespace {

std::string sample(const char* name) {
    return std::string(TV_SOURCE_DIR) + "/samples/" + name;
}

// The command's exit status and what it wrote (both streams).
int run_command(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return pclose(p);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool ink(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] + p[1] + p[2] < 3 * 128;
    }
};

bool read_png(const std::string& path, Picture& pic) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr) != 0;
}

TEST(ShippedDefinitions, BothLoadAsShipped) {
    for (const char* name : {"PLAIN.DEF", "POSTSCR.DEF"}) {
        test::use_headless(kMethodDos);
        reset_printer_definition();
        printer_definition().file_name = sample(name);
        static_cast<platform::HeadlessTerminal&>(platform::terminal()).type("\r");
        ASSERT_EQ(load_printer_definition(true), 0) << name;
        const PrinterDefinition& d = printer_definition();
        EXPECT_EQ(d.label_columns, 2) << name;
        EXPECT_EQ(d.label_width, 36) << name;
        EXPECT_EQ(d.cover_width, 52) << name;
        EXPECT_EQ(d.cover_length, 31) << name;
    }
    EXPECT_EQ(printer_definition().box_top, "4 div 0 exch rmoveto 6 0 rlineto");
    EXPECT_EQ(printer_definition().cover_page_advance, "p");
    reset_printer_definition();
}

class PostscriptPagesTest : public test::OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        printer_definition().file_name = sample("POSTSCR.DEF");
        Settings& s = settings();
        s.use_postscript = s.disk_output_postscript = 1;
        s.show_volume = 0;
    }
    std::string gs(const std::string& args, const std::string& file) {
        std::string out;
        int status = run_command("gs -q -dBATCH -dNOPAUSE -dSAFER " + args + " " + file, out);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        return out;
    }
    test::TempDir dir;
};

TEST_F(PostscriptPagesTest, LabelsAndCoversParseAndTheCoverIsFramed) {
    const std::string labels = dir.file("LABELS.PS"), covers = dir.file("COVERS.PS");
    // The definition's name, every disk, the file with headers, no alignment record.
    term->type("\r\rd" + labels + "\r\rn");
    print_labels();
    term->type("2\rd" + covers + "\r\r\r\r\r");
    print_columns(kDiskCovers);
    EXPECT_EQ(term->keys_left(), 0u) << shown();
    const std::string ps = test::read_bytes(covers);
    ASSERT_EQ(ps.substr(0, 1), "\x04");
    EXPECT_NE(ps.find(") L\r\ngsave 12 \r\n4 div 0 exch rmoveto 6 0 rlineto stroke grestore\r\n( "),
              std::string::npos);
    EXPECT_NE(ps.find(") L\r\np\r\n("), std::string::npos);  // the page advance
    gs("-sDEVICE=nullpage", labels);
    gs("-sDEVICE=nullpage", covers);

    // The first cover as a picture, kept in the build folder to be looked at.
    const std::string png = std::string(TV_BUILD_DIR) + "/postscript-cover.png";
    std::remove(png.c_str());
    gs("-r72 -dFirstPage=1 -dLastPage=1 -sDEVICE=png16m -sOutputFile=" + png, covers);
    Picture pic;
    ASSERT_TRUE(read_png(png, pic));
    // The frame: the longest rows and columns of ink.
    auto row_ink = [&](int y) {
        int n = 0;
        for (int x = 0; x < pic.width; ++x) n += pic.ink(x, y);
        return n;
    };
    auto column_ink = [&](int x) {
        int n = 0;
        for (int y = 0; y < pic.height; ++y) n += pic.ink(x, y);
        return n;
    };
    int top = -1, bottom = -1, left = -1, right = -1, widest = 0, tallest = 0;
    for (int y = 0; y < pic.height; ++y) widest = std::max(widest, row_ink(y));
    for (int x = 0; x < pic.width; ++x) tallest = std::max(tallest, column_ink(x));
    for (int y = 0; y < pic.height; ++y)
        if (row_ink(y) > widest * 9 / 10) (top < 0 ? top : bottom) = y;
    for (int x = 0; x < pic.width; ++x)
        if (column_ink(x) > tallest * 9 / 10) (left < 0 ? left : right) = x;
    ASSERT_GE(top, 0);
    ASSERT_GE(left, 0);
    // 52 characters of 6 points by 31 lines of 12 points, give or take the frame's
    // half cells.
    EXPECT_NEAR(right - left, 51 * 6, 3);
    EXPECT_NEAR(bottom - top, 30 * 12, 3);
    int inside = 0, outside = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            if (!pic.ink(x, y)) continue;
            if (x > left + 2 && x < right - 2 && y > top + 2 && y < bottom - 2)
                ++inside;
            else if (x < left - 2 || x > right + 2 || y < top - 2 || y > bottom + 2)
                ++outside;
        }
    EXPECT_GT(inside, 200);  // the heading and the file names
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace tv
