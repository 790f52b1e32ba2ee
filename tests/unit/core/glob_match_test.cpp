// Shell-style matching of whole long names.
#include "core/glob_match.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

struct GlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(GlobMatch, MatchesWholeNamesAsAShellWould) {
    const GlobCase cases[] = {
        {"changelog*", "changelog.Debian.gz", true},
        {"CHANGELOG*", "changelog.Debian.gz", true},  // the typed pattern is upper case
        {"*.gz", "changelog.Debian.gz", true},
        {"*.GZ", "changelog.Debian.gz", true},
        {"*debian*", "changelog.Debian.gz", true},
        {"changelog", "changelog.Debian.gz", false},  // the whole name, not a prefix
        {"*.txt", "changelog.Debian.gz", false},
        {"*.gz", "archive.gz.bak", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"?", "", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a??", "abc", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"*a*", "banana", true},
        {"*ana", "banana", true},  // the star must give back what it first took
        {"b*na", "banana", true},
        {"*.*", "Makefile", false},
        {"**x", "x", true},
        {"[ab]", "[ab]", true},         // no classes: brackets are plain
        {"a\\*", "a\\bc", true},        // no escapes: the backslash is plain
        {"caf?", "caf\xC3\xA9", true},  // '?' takes a whole UTF-8 character
        {"caf??", "caf\xC3\xA9", false},
        {"caf\xC3\xA9", "CAF\xC3\xA9", true},
        {"x?y", "x\xFFy", true},  // a stray byte is one character
        {"x?y", "x\xC3y", true},  // so is a lead byte without its continuation
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false},  // only A-Z fold
    };
    for (const GlobCase& c : cases)
        EXPECT_EQ(glob_match(c.pattern, c.text), c.matches)
            << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
}

TEST(GlobMatch, NullMatchesNothing) {
    EXPECT_FALSE(glob_match(nullptr, "a"));
    EXPECT_FALSE(glob_match("*", nullptr));
}

// Patterns that make a naive recursive matcher try every way of splitting the
// text among the stars: this one answers after a few hundred thousand steps.
TEST(GlobMatch, HostilePatternsAnswerWithoutBacktrackingExplosion) {
    std::string text(400, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "a*";
    pattern += 'b';
    EXPECT_FALSE(glob_match(pattern.c_str(), text.c_str()));
    text += 'b';
    EXPECT_TRUE(glob_match(pattern.c_str(), text.c_str()));
}

}  // namespace
}  // namespace tv
