// DOS wildcard matching of 8.3 names.
#include <gtest/gtest.h>

#include "platform/dos_pattern.h"

namespace tv::platform {
namespace {

struct Row {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosPattern, MatchesAsDosDoes) {
    const Row rows[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "MAKEFILE", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "MAKEFILE", true},
        {"*", "README.TXT", false},  // '*' alone leaves the extension blank
        {"*.", "MAKEFILE", true},
        {"*.TXT", "README.TXT", true},
        {"*.txt", "README.TXT", true},  // case is ignored
        {"*.TXT", "README.DOC", false},
        {"*.T*", "README.TX", true},
        {"R*.*", "README.TXT", true},
        {"R*E.*", "RX.TXT", true},  // after '*' the rest of the part is ignored
        {"A?", "A", true},          // '?' matches one character or none at the end
        {"A?", "AB", true},
        {"A?", "ABC", false},
        {"A?C", "AC", false},
        {"????????.???", "ABCDEFGH.XYZ", true},
        {"README.TXT", "README.TXT", true},
        {"README.TXT", "README.TX", false},
        {"LONGNAMEXX.TXT", "LONGNAME.TXT", true},  // beyond eight letters is ignored
        {"*.CNF", ".", false},
        {"..", "..", true},
        {"..", ".", false},
        {"", "README.TXT", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DosPattern(r.pattern).matches(r.name), r.matches)
            << r.pattern << " against " << r.name;
}

}  // namespace
}  // namespace tv::platform
