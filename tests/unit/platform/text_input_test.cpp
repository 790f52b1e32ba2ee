// Text files in CP437 or UTF-8, handed out as CP437 bytes.
#include "platform/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_memory_file.h"

namespace tv::platform {
namespace {

// Reads byte by byte until getc() gives a negative value. The result also serves as the reference
// for reading by lines.
std::string read_all(const std::string& bytes, bool* utf8 = nullptr) {
    auto file = test::archive_memory_file(std::vector<uint8_t>(bytes.begin(), bytes.end()), 7);
    TextInput in(*file);
    std::string out;
    for (int c = in.getc(); c >= 0; c = in.getc()) out += static_cast<char>(c);
    if (utf8) *utf8 = in.utf8();
    return out;
}

TEST(TextInput, Utf8IsDecodedOnlyWhenTheWholeFileIsValid) {
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        std::string out;
    };
    // In the second case C3 A9 becomes 82h, E2 94 80 becomes C4h, and the four-byte character,
    // which CP437 lacks, becomes a question mark. In the damaged cases a single bad sequence
    // leaves the whole file as it is, even the valid C3 A9 before or after it. Plain ASCII also
    // reports false.
    const Case cases[] = {
        {"plain ASCII is taken as it is", "plain\ttext\n", false, "plain\ttext\n"},
        {"two-, three- and four-byte characters", "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80!", true,
         "\x82\xc4?!"},
        {"a no-break space and a sharp s", "\xc2\xa0\xc3\x9f", true, "\xff\xe1"},
        {"CP437 bytes are no UTF-8", "caf\x82 \xc4\xc4", false, "caf\x82 \xc4\xc4"},
        {"an overlong form", "\xc0\xaf ok \xc3\xa9", false, "\xc0\xaf ok \xc3\xa9"},
        {"a surrogate", "\xed\xa0\x80 \xc3\xa9", false, "\xed\xa0\x80 \xc3\xa9"},
        {"a character cut off at the end", "\xc3\xa9 \xe2\x94", false, "\xc3\xa9 \xe2\x94"},
        {"a stray continuation byte", "\xc3\xa9 \xa9", false, "\xc3\xa9 \xa9"},
        {"above 10FFFFh", "\xf4\x90\x80\x80", false, "\xf4\x90\x80\x80"},
        {"ASCII past an eight-byte run", std::string(20, 'a') + "\xc3\xa9", true,
         std::string(20, 'a') + "\x82"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        bool utf8 = false;
        EXPECT_EQ(read_all(tc.bytes, &utf8), tc.out);
        EXPECT_EQ(utf8, tc.utf8);
    }
}

// Lines read a buffer at a time decode the same as bytes read one by one, also
// when the first byte above 7Fh comes after the first lines.
TEST(TextInput, LinesReadAtOnceDecodeTheSame) {
    std::vector<std::string> texts = {
        "ascii\nonly\n",
        "first line\nthen caf\xc3\xa9\nand \xe2\x94\x80\n",
        "first line\nthen caf\x82\nand \xc4",
        std::string(40, 'x') + "\n\xc3\xa9" + std::string(40, 'y') + "\xc3\xa9\n",
    };
    // The first byte above 7Fh at each place of a buffer, UTF-8 and CP437.
    for (size_t at = 0; at < 16; ++at) {
        // At 15 the pair is the sixteenth and seventeenth byte, so it lies across the end of the
        // 16-byte buffer used below.
        texts.push_back(std::string(at, 'a') + "\xc3\xa9z\n");
        texts.push_back(std::string(at, 'a') + "\x82z\n");
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto file = test::archive_memory_file(std::vector<uint8_t>(text.begin(), text.end()), 5);
        TextInput in(*file);
        std::string out;
        char buf[16];
        bool found = false;
        // No bytes with found set is an empty line or the end of one that just filled the buffer,
        // so only no bytes and no line end together finish the loop.
        for (size_t n; (n = in.read_until(buf, sizeof buf, '\n', found)) > 0 || found;) {
            out.append(buf, n);
            // The line end is not among the bytes handed out. Adding it only when found keeps a
            // last line without one, such as the third text, unchanged.
            if (found) out += '\n';
        }
        EXPECT_EQ(out, read_all(text));
    }
}

TEST(TextInput, BytesGivenBackComeFirstAndRewindForgetsThem) {
    std::string bytes = "line one\nline two\n";
    auto file = test::archive_memory_file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    TextInput in(*file);
    char buf[32];
    bool found = false;
    size_t n = in.read_until(buf, sizeof buf, '\n', found);
    EXPECT_EQ(std::string(buf, n), "line one");
    // The line end was consumed with the first line, so it is given back too; the next read then
    // yields "one" and not "line two".
    in.unread("one\n", 4);
    n = in.read_until(buf, sizeof buf, '\n', found);
    EXPECT_EQ(std::string(buf, n), "one");
    EXPECT_TRUE(found);
    in.unread("xy", 2);
    ASSERT_TRUE(in.rewind());
    // The size of 4 fills up before the line end is reached, so found must be false. Getting
    // "line" and not "xyli" shows that the bytes given back are gone.
    n = in.read_until(buf, 4, '\n', found);
    EXPECT_EQ(std::string(buf, n), "line");
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace tv::platform
