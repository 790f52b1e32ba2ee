// The fixtures are what their descriptions claim: ImageMagick's identify reads
// each one and its own account of the picture is turned into the description the
// reader should give.  Skipped where ImageMagick is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "image_cases.h"
#include "image_catalog.h"

namespace tv {
namespace {

constexpr const char* kIdentify = "/usr/bin/identify";

// "Key: value" lines of `identify -verbose`, by key (the first of each), and the
// number of lines under "Channel depth:".
struct Identified {
    std::map<std::string, std::string> fields;
    int channels = 0;
    bool ok = false;
    std::string get(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? "" : it->second;
    }
};

Identified identify(const std::string& path) {
    Identified id;
    std::string command = std::string(kIdentify) + " -verbose '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return id;
    char line[512];
    bool in_channels = false;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        size_t start = s.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        // "Key: value", or "Key:" heading a group; keys may hold colons themselves.
        size_t colon = s.back() == ':' ? s.size() - 1 : s.find(": ", start);
        if (colon == std::string::npos) continue;
        std::string key = s.substr(start, colon - start);
        std::string value = colon + 2 <= s.size() ? s.substr(colon + 2) : "";
        if (in_channels && start == 4) ++id.channels;
        if (start <= 2) in_channels = key == "Channel depth";
        id.fields.emplace(key, value);
    }
    id.ok = pclose(pipe) == 0 && !id.fields.empty();
    return id;
}

// "8-bit" -> 8, "16/1-bit" -> 1 (the depth the picture needs).
int depth_bits(const std::string& depth) {
    size_t slash = depth.find('/');
    return std::stoi(slash == std::string::npos ? depth : depth.substr(slash + 1));
}

// The description as identify's account gives it.  For PCX, identify says
// nothing of the 16-entry header palette, so ", monochrome" is left out and only
// the text before it is compared.
std::string expected_from(const test::ImageCase& c, const Identified& id) {
    std::string geometry = id.get("Geometry");
    std::string text = geometry.substr(0, geometry.find('+'));
    std::string type = id.get("Type");
    std::string entries = id.get("Colormap entries");
    if (c.reader == gifadd) {
        text += "x" + entries;
        if (type == "Grayscale") text += ", monochrome";
    } else if (c.reader == bmpadd) {
        int bits = entries.empty() ? depth_bits(id.get("Depth")) * id.channels
                                   : std::stoi(id.get("Depth"));
        text += "x" + std::to_string(1LL << bits);
    } else if (c.reader == pcxadd) {
        text += "x" + (entries.empty() ? std::string("0") : entries);
        if (type == "Grayscale") text += ", grayscale";
    } else if (c.reader == pngadd) {
        // "3 (Indexed)" -> 3; the channels PNG gives each colour type.
        int type_code = std::stoi(id.get("png:IHDR.color_type"));
        int channels[] = {1, 0, 3, 1, 2, 0, 4};
        int bits = std::stoi(id.get("png:IHDR.bit_depth")) * channels[type_code];
        text += "x" + std::to_string(bits < 63 ? 1LL << bits : 0);
    } else if (c.reader == jpgadd) {
        // One sampling factor per component: "1x1,1x1,1x1".
        std::string factors = id.get("jpeg:sampling-factor");
        int components = 1 + static_cast<int>(std::count(factors.begin(), factors.end(), ','));
        text += "x" + std::to_string(1LL << (8 * components));
    } else {
        std::string photometric = id.get("tiff:photometric");
        if (photometric != "RGB") text += "x" + std::to_string(1 << depth_bits(id.get("Depth")));
        if (photometric.rfind("min-is-", 0) == 0) text += ", monochrome";
    }
    return text;
}

TEST(ImageFixtures, IdentifyAgreesWithTheDescriptions) {
    if (access(kIdentify, X_OK) != 0) GTEST_SKIP() << "ImageMagick is not installed";
    int checked = 0;
    for (const auto& c : test::kImageCases) {
        Identified id = identify(test::pictures_dir() + c.file);
        if (!id.ok) {
            // Only the header-only BMP, which identify will not read without pixels.
            EXPECT_STREQ(c.file, "WIN640.BMP");
            continue;
        }
        std::string expected = expected_from(c, id);
        std::string described = c.description;
        if (c.reader == pcxadd && described.find(", monochrome") != std::string::npos)
            described.erase(described.find(", monochrome"));
        EXPECT_EQ(described, expected) << c.file;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(test::kImageCases)) - 1);
}

}  // namespace
}  // namespace tv
