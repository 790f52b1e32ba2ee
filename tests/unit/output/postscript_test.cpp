// PostScript output, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "output/output_target.h"
#include "output/postscript.h"
#include "output_fixture.h"

namespace tv {
namespace {

using test::OutputTest;

// The prolog with "Font Size (points)" 10 and "Extra line spacing (points)" 2, in
// text mode (each line feed written as CR LF).
const char* const kProlog =
    "\x04\r\n"
    "/p\r\n"
    "{\t/y currentpoint exch pop def y pgtop lt\r\n"
    " {0.0 coffset sub 0 translate\r\n"
    " /temp coffset def\r\n"
    " /coffset noffset def\r\n"
    " /noffset temp def\r\n"
    " coffset 0 translate\r\n"
    " copypage erasepage newpath 0 pgtop moveto} if\r\n"
    "} def\r\n"
    "/n\r\n"
    "{ spacing 0 3 -1 roll ashow\r\n"
    " 0 linepitch rmoveto\r\n"
    " /y currentpoint exch pop def\r\n"
    " y 0 lt\r\n"
    " { p }\r\n"
    " { 0 y moveto } ifelse\r\n"
    "} def\r\n"
    "/r\r\n"
    "{ spacing 0 3 -1 roll ashow\r\n"
    " /y currentpoint exch pop def\r\n"
    " 0 y moveto\r\n"
    "} def\r\n"
    "/L { spacing 0 3 -1 roll ashow } def\r\n"
    "/Courier findfont 10 scalefont setfont\r\n"
    "/linepitch -12 def\r\n"
    "/spacing 0 def\r\n"
    "/coffset 4 def\r\n"
    "/noffset 4 def\r\n"
    "clippath pathbbox\r\n"
    "/pgtop exch def\r\n"
    "pop /y exch def y translate\r\n"
    "/pgtop pgtop y sub linepitch add def\r\n"
    "coffset 0 translate\r\n"
    "newpath 0 pgtop moveto\r\n(";

// The prolog ends with an open "(", so the trailer starts by closing that string and showing it
// with L. It then subtracts x from y: at the top left the result equals pgtop and p is skipped,
// while a position further right or lower gives less and p is called.
const char* const kTrailer = ") L currentpoint exch sub pgtop lt {p} if\r\n\x04";

class PostScriptTest : public OutputTest {
  protected:
    // The base set-up runs first, so nothing in it can undo the two target values set here.
    void SetUp() override {
        OutputTest::SetUp();
        output_target().postscript = true;
        output_target().destination = 'P';
    }
};

TEST_F(PostScriptTest, PrologAndTrailerExactly) {
    EXPECT_EQ(test::capture_output(write_prolog), kProlog);
    EXPECT_EQ(test::capture_output(write_trailer), kTrailer);
    // linepitch is minus the sum of font size and extra spacing: 12 + 0 gives -12 here, just as 10
    // + 2 does in kProlog. The rotation has to come before clippath, so that pathbbox measures the
    // page in the turned coordinates.
    settings().landscape = 1;
    settings().font_size = 12;
    settings().extra_line_spacing = 0;
    std::string landscape = test::capture_output(write_prolog);
    EXPECT_NE(landscape.find("/Courier findfont 12 scalefont setfont\r\n/linepitch -12 def\r\n"),
              std::string::npos);
    EXPECT_NE(landscape.find("/noffset 4 def\r\n90 rotate\r\nclippath pathbbox\r\n"),
              std::string::npos);
    output_target().postscript = false;
    EXPECT_EQ(test::capture_output(write_prolog), "");
    EXPECT_EQ(test::capture_output(write_trailer), "");
}

// Parentheses and backslashes are escaped because they have a meaning inside a PostScript string.
// A line feed closes the string, calls n and opens the next. A form feed needs n before p: on the
// first line y equals pgtop and p would do nothing, but n has moved down by then. If n itself
// already turned the page, y is back at pgtop and p adds no blank one.
TEST_F(PostScriptTest, CharactersInsideTheStrings) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"README (TXT)", "README \\(TXT\\)"}, {"a\\b", "a\\\\b"},
        {"caf\x82 \xC9\xCD", "caf? ??"},      {"tab\there\rcr", "tab?here?cr"},
        {"one\ntwo", "one) n\r\n(two"},       {"page\f", "page) n p\r\n("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(test::capture_output([&] {
                      for (const char* p = c.text; *p; ++p) ps_char(*p);
                  }),
                  c.written);
    }
}

TEST_F(PostScriptTest, WrappedLinesAreIndentedAfterTheNewLine) {
    settings().wrap_indent = 3;
    output_target().left_margin = 2;
    output_target().line_width = 78;
    // The five spaces are left margin 2 plus wrap indent 3, written inside the string that opens
    // after n.
    EXPECT_EQ(test::capture_output([] { write_text("first\x01second", kToOutput); }),
              "first) n\r\n(     second");
}

TEST_F(PostScriptTest, ThreeLinesAreThreeLineCalls) {
    std::string out = test::capture_output([] {
        write_prolog();
        for (const char* line : {"one", "two", "three"}) {
            write_text(line, kToOutput);
            newline(kToOutput);
        }
        write_char('\f', kToOutput);
        write_trailer();
    });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It must hold before the prolog is cut off by length.
    ASSERT_EQ(out.rfind(kProlog, 0), 0u);
    std::string body = out.substr(std::string(kProlog).size());
    EXPECT_EQ(body, std::string("one) n\r\n(two) n\r\n(three) n\r\n() n p\r\n(") + kTrailer);
}

// A framed fragment has to leave the open string, so it is preceded by ") L" and followed by a new
// "(". Unframed text is escaped like printed text, and with PostScript off the bytes go out
// unchanged.
TEST_F(PostScriptTest, FramedControlStringsArePathFragments) {
    EXPECT_EQ(test::capture_output([] { send_bytes("0 0 moveto", false, true); }),
              ") L\r\ngsave 12 \r\n0 0 moveto stroke grestore\r\n( ");
    EXPECT_EQ(test::capture_output([] { send_bytes("(x)", false, false); }), "\\(x\\)");
    output_target().postscript = false;
    EXPECT_EQ(test::capture_output([] {
                  // The length is given because the last byte is a NUL, and the literal is split
                  // because the hex escape would otherwise take in the E.
                  send_bytes(std::string_view("\x1b"
                                              "E\0",
                                              3),
                             false, true);
              }),
              std::string("\x1b"
                          "E\0",
                          3));
}

}  // namespace
}  // namespace tv
