/*
 * Checks two choices made from environment text: the character set from the locale settings, and
 * colour from the terminal's name. Both functions take the strings as arguments, so the tables run
 * without touching the real environment.
 */
#include "platform/terminal/charset.h"

#include <gtest/gtest.h>

#include "platform/terminal/term_caps.h"

namespace tv::platform {
namespace {

TEST(Charset, LocaleDecides) {
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        Charset charset;
    };
    // The first setting that is neither null nor empty decides alone, so "C.UTF-8" in LC_CTYPE
    // beats "C" in LANG. UTF-8 is recognised in either case and without its hyphen; with nothing
    // set the answer is Ascii.
    const Case cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", Charset::Utf8},
        {nullptr, nullptr, "de_DE.utf8", Charset::Utf8},
        {nullptr, "C.UTF-8", "C", Charset::Utf8},
        {"C", "en_US.UTF-8", "en_US.UTF-8", Charset::Ascii},  // LC_ALL first
        {"", "en_US.utf-8", nullptr, Charset::Utf8},          // empty counts as unset
        {nullptr, nullptr, "en_US.ISO-8859-1", Charset::Ascii},
        {nullptr, nullptr, nullptr, Charset::Ascii},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charset_for_locale(c.lc_all, c.lc_ctype, c.lang), c.charset)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(TermCaps, ColourFromTerminalName) {
    struct Case {
        const char* term;
        bool colour;
    };
    // An ending outweighs the base name both ways: "xterm-mono" has no colour though "xterm" has,
    // and "vt100-color" has it though "vt100" has not.
    const Case cases[] = {
        {"", false},
        {"dumb", false},
        {"vt100", false},
        {"vt220", false},
        {"xterm-mono", false},
        {"xterm", true},
        {"xterm-256color", true},
        {"screen", true},
        {"tmux-256color", true},
        {"rxvt-unicode", true},
        {"linux", true},
        {"vt100-color", true},
    };
    for (const Case& c : cases) EXPECT_EQ(term_has_colour(c.term), c.colour) << c.term;
}

}  // namespace
}  // namespace tv::platform
