// Host name bytes in the two forms of the outputs: code page 437 for the
// listings, UTF-8 for the export; hostile and damaged bytes in both.
#include "core/host_text.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

struct TextCase {
    const char* name;
    const char* bytes;
    const char* cp437;
    const char* utf8;
};

TEST(HostText, EveryByteSequenceGivesTextWithoutControlCharacters) {
    const TextCase cases[] = {
        {"plain ASCII", "README.txt", "README.txt", "README.txt"},
        {"letters code page 437 has", "caf\xC3\xA9 \xC3\x9C", "caf\x82 \x9A",
         "caf\xC3\xA9 \xC3\x9C"},
        {"a box-drawing character", "\xE2\x95\x90", "\xCD", "\xE2\x95\x90"},
        {"a character 437 lacks", "\xE2\x82\xAC", "?", "\xE2\x82\xAC"},
        {"four bytes", "\xF0\x9F\x98\x80!", "?!", "\xF0\x9F\x98\x80!"},
        {"C0 controls and DEL",
         "a\x1B[2J\x07\x7F"
         "b",
         "a?[2J??b", "a?[2J??b"},
        {"a C1 control",
         "a\xC2\x85"
         "b",
         "a?b", "a?b"},
        {"the picture 437 draws for 01h", "\xE2\x98\xBA", "?", "\xE2\x98\xBA"},
        {"a stray byte",
         "a\xFF"
         "b",
         "a?b", "a?b"},
        {"an overlong slash", "\xC0\xAF", "??", "??"},
        {"a surrogate", "\xED\xA0\x80", "???", "???"},
        {"above 10FFFFh", "\xF4\x90\x80\x80", "????", "????"},
        {"cut short at the end", "ab\xE2\x82", "ab??", "ab??"},
        {"a lead byte before ASCII",
         "\xC3"
         "A",
         "?A", "?A"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host_text_cp437(c.bytes), c.cp437);
        EXPECT_EQ(host_text_utf8(c.bytes), c.utf8);
    }
    EXPECT_EQ(host_text_cp437(nullptr), "");
    EXPECT_EQ(host_text_utf8(nullptr), "");
}

TEST(HostText, CodePage437TextAsUtf8) {
    EXPECT_EQ(cp437_text_utf8("CAF\x82.TXT"), "CAF\xC3\xA9.TXT");
    EXPECT_EQ(cp437_text_utf8("A\x1B"
                              "B"),
              "A?B");
    EXPECT_EQ(cp437_text_utf8(nullptr), "");
}

}  // namespace
}  // namespace tv
