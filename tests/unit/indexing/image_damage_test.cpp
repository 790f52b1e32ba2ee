// Damaged pictures: every truncation of every fixture and seeded random byte
// changes.  A reader either describes the file or reports it as corrupted; it
// never waits for a key, never hangs, and (under the sanitizers) never reads
// outside its buffers.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "image_cases.h"
#include "image_catalog.h"

namespace tv {
namespace {

using test::ImageCase;
using test::ImageCatalog;
using test::kImageCases;

// A number, optionally negative, at text[pos]; pos moves past it.
bool number_at(const std::string& text, size_t& pos) {
    if (pos < text.size() && text[pos] == '-') ++pos;
    size_t digits = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos > digits;
}

// "WxH", "WxHxC", each with an optional ", monochrome" or ", grayscale".
bool is_description(const std::string& text) {
    size_t pos = 0;
    if (!number_at(text, pos) || pos >= text.size() || text[pos++] != 'x' || !number_at(text, pos))
        return false;
    if (pos < text.size() && text[pos] == 'x' && !number_at(text, ++pos)) return false;
    std::string rest = text.substr(pos);
    return rest.empty() || rest == ", monochrome" || rest == ", grayscale";
}

class ImageDamageTest : public ::testing::Test {
  protected:
    void SetUp() override { term = &test::use_headless(kMethodDos); }

    // Runs the case's reader on the first n bytes; true when the file was
    // described (the category is then in text), false when it was reported as
    // corrupted.  Anything else fails the test.
    bool run(const ImageCase& c, const std::vector<uint8_t>& bytes, size_t n, std::string& text) {
        scratch.write(c.file, bytes, n);
        term->clear_stream();
        ImageCatalog cat(c.file, "OLD CATEGORY");
        text = test::run_image_reader(c.reader, scratch.dir(), c.file);
        std::string message = scratch.dir() + c.file + test::corrupted_text(c.reader);
        message.pop_back();
        bool reported = term->stream().find(message) != std::string::npos;
        if (text == "OLD CATEGORY") {
            EXPECT_TRUE(reported) << c.file << " cut to " << n
                                  << ": neither described nor reported";
            return false;
        }
        EXPECT_FALSE(reported) << c.file << " cut to " << n << ": described and reported";
        return true;
    }

    test::ImageScratchDir scratch;
    platform::HeadlessTerminal* term = nullptr;
};

// Cut short anywhere, a file is reported until it holds everything the reader
// looks at; from there on it gets its full description.
TEST_F(ImageDamageTest, EveryTruncation) {
    for (const ImageCase& c : kImageCases) {
        auto bytes = test::read_fixture(test::pictures_dir() + c.file);
        bool described = false;
        for (size_t n = 0; n <= bytes.size(); ++n) {
            std::string text;
            bool now = run(c, bytes, n, text);
            if (now) {
                EXPECT_EQ(text, c.description) << c.file << " cut to " << n;
            }
            EXPECT_FALSE(described && !now) << c.file << " cut to " << n << " is reported again";
            described = described || now;
        }
        EXPECT_TRUE(described) << c.file;
    }
}

// Random changes of one to eight bytes, seeded, so that a failure is repeated
// by the next run.  Half of them land in the first 64 bytes, where the headers are.
TEST_F(ImageDamageTest, RandomByteChanges) {
    std::mt19937 random(19920301);
    for (const ImageCase& c : kImageCases) {
        const auto original = test::read_fixture(test::pictures_dir() + c.file);
        for (int round = 0; round < 250; ++round) {
            auto bytes = original;
            int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i) {
                size_t span = round % 2 ? bytes.size() : std::min<size_t>(64, bytes.size());
                bytes[random() % span] = static_cast<uint8_t>(random());
            }
            std::string text;
            if (run(c, bytes, bytes.size(), text)) {
                EXPECT_TRUE(is_description(text)) << c.file << ": " << text;
            }
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tv
