// The printer definition file: the value syntax item by item, and reading whole
// files with every way they can be wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "output/printer/printer_definition.h"
#include "output/printer/printer_value.h"
#include "output_fixture.h"
#include "platform/host.h"

namespace tv {
namespace {

// Checks how printer settings written as text become bytes and numbers, first one value at a time
// through ValueParser, then as whole files through load_printer_definition. For the file tests,
// plain_values supplies the values, definition_file puts a label line before each, and load writes
// the result to a temporary directory and queues the Enter that accepts its name. The outcome is
// read from the shared printer_definition() and from the text on the headless console. That
// definition outlives a single load, so tests that load repeatedly must reset it or account for
// what the last load left.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Numbers follow C prefixes: 0x1B is 16 + 11 = 27 and 033 is 3 * 8 + 3 = 27, which is why 09 is
// refused at the 9. Letters after a backslash work in either case, but a plain letter keeps its
// own, so "\e e" gives 27 and a small e. A backslash at the end of a line continues the value on
// the next one.
TEST(PrinterValue, LinesGiveTheirBytes) {
    const struct {
        std::vector<std::string> lines;
        int maximum;
        ValueStatus status;
        std::string bytes;
        // Counts up to and including the character that caused the fault: 256 passes 255 only at
        // its third digit, so 3, and 0x1FF at its fifth character, so 5.
        size_t error_at;  // with kBadSyntax: the characters shown
    } cases[] = {
        {{"27,69"}, 50, ValueStatus::kDone, bytes({27, 69}), 0},
        {{"\\E E"}, 50, ValueStatus::kDone, bytes({27, 69}), 0},
        {{"\\e e"}, 50, ValueStatus::kDone, bytes({27, 'e'}), 0},
        {{"0x1B"}, 50, ValueStatus::kDone, bytes({27}), 0},
        {{"033"}, 50, ValueStatus::kDone, bytes({27}), 0},
        {{"0"}, 50, ValueStatus::kDone, bytes({0}), 0},
        {{"\\S"}, 50, ValueStatus::kDone, " ", 0},
        {{"\\B\\C\\F\\N\\R\\T\\\\"}, 50, ValueStatus::kDone, bytes({8, 44, 12, 10, 13, 9, 92}), 0},
        {{"\\7 \\, \\0"}, 50, ValueStatus::kDone, bytes({'7', 0, '0'}), 0},
        {{"0Q 255"}, 50, ValueStatus::kDone, bytes({0, 255}), 0},  // the Q is dropped
        {{"12\\N"}, 50, ValueStatus::kDone, bytes({10}), 0},       // a backslash drops the number
        {{"Ab%"}, 50, ValueStatus::kDone, "Ab%", 0},
        {{""}, 50, ValueStatus::kDone, "", 0},
        {{"12 \\", "13"}, 50, ValueStatus::kDone, bytes({12, 13}), 0},
        {{"1,\\", "\\", "2"}, 50, ValueStatus::kDone, bytes({1, 2}), 0},
        {{"256"}, 50, ValueStatus::kBadSyntax, "", 3},
        {{"1, 09"}, 50, ValueStatus::kBadSyntax, "", 5},
        {{"1A"}, 50, ValueStatus::kBadSyntax, "", 2},
        {{"0x1G"}, 50, ValueStatus::kBadSyntax, "", 4},
        {{"0x1FF"}, 50, ValueStatus::kBadSyntax, "", 5},
        {{"0A"}, 50, ValueStatus::kBadSyntax, "", 2},
        {{"\\A"}, 50, ValueStatus::kBadSyntax, "", 2},
        {{"\\X"}, 50, ValueStatus::kBadSyntax, "", 2},
        {{"\\Q"}, 50, ValueStatus::kBadSyntax, "", 2},
        {{"12x"}, 50, ValueStatus::kBadSyntax, "", 3},
        // A one-byte field takes the first item and ignores the rest of the line.
        {{"66 256 junk"}, 1, ValueStatus::kDone, bytes({66}), 0},
        {{"a,b"}, 2, ValueStatus::kDone, "ab", 0},
        {{"a,b,c"}, 2, ValueStatus::kTooLong, "ab", 0},
    };
    for (const auto& c : cases) {
        // One parser serves all lines of a case, since the bytes of a continued value add up
        // across calls.
        ValueParser parser(c.maximum);
        ValueStatus status = ValueStatus::kContinued;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            status = parser.parse_line(c.lines[i]);
            // Each line before the last must ask for more. The assertion ends the test if the
            // parser finished early, as feeding it further lines would then mean nothing.
            if (i + 1 < c.lines.size()) {
                ASSERT_EQ(status, ValueStatus::kContinued) << c.lines[0];
            }
        }
        EXPECT_EQ(status, c.status) << c.lines[0];
        // After a syntax error just the position is compared; the empty bytes in those rows are
        // fillers. A value that is too long does have its bytes checked: "a,b,c" with room for two
        // keeps "ab".
        if (status == ValueStatus::kBadSyntax)
            EXPECT_EQ(parser.error_at(), c.error_at) << c.lines[0];
        else
            EXPECT_EQ(parser.bytes(), c.bytes) << c.lines[0];
    }
}

TEST(PrinterValue, RandomLinesStayWithinTheirBounds) {
    // A fixed seed makes a failing line come up again on the next run. The unsigned arithmetic
    // wraps by definition, and the upper bits are returned because the low bits of such a
    // generator repeat after short periods.
    unsigned seed = 1993;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    const char alphabet[] = "0123456789abcdefxX\\ ,\t\x01\xff(";
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // Lines are 0 to 39 characters long. Subtracting 1 from the array size keeps the
        // terminating NUL out of the choice.
        for (unsigned n = next() % 40; n > 0; --n) line += alphabet[next() % (sizeof alphabet - 1)];
        const int maximum = 1 + static_cast<int>(next() % 70);
        ValueParser parser(maximum);
        const ValueStatus status = parser.parse_line(line);
        EXPECT_LE(static_cast<int>(parser.bytes().size()), maximum) << line;
        if (status == ValueStatus::kBadSyntax) {
            // The position has to lie within the line, which also means that an empty line may
            // never be reported as bad syntax.
            EXPECT_GE(parser.error_at(), 1u) << line;
            EXPECT_LE(parser.error_at(), line.size()) << line;
        }
    }
}

// The value lines of a whole definition, the last field first changed by a test.
std::vector<std::string> plain_values() {
    // The order is that of kPrinterFields, and the fault tests pick values by index: 1 is label
    // init, 3 deinit, 5 label columns, 6 label width, 9 label printable length, and the last, 19,
    // box lower right. Index 2 is empty on purpose of the format: a byte string may be empty, a
    // label width may not.
    return {"27,69", "\\E 0x26", "",   "12", "3",   "3",   "30",  "2",   "9",   "8",
            "2",     "60",       "30", "12", "179", "196", "218", "191", "192", "217"};
}

std::string definition_file(const std::vector<std::string>& values, const char* eol = "\n") {
    std::string text = std::string("A test printer") + eol + "---- end of comments" + eol +
                       "Printer name" + eol + "Test printer 9000" + eol + "Label id" + eol +
                       "Made by TALLYVOL" + eol;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        // The check keeps the index inside kPrinterFields when a caller passes more values than
        // there are fields. With fewer values the file simply ends early, label and value both
        // absent.
        const char* label = i < kPrinterFieldCount ? kPrinterFields[i].label : "extra";
        text += std::string(label) + eol + values[static_cast<size_t>(i)] + eol;
    }
    return text;
}

class PrinterFileTest : public test::OutputTest {
  protected:
    void SetUp() override { OutputTest::SetUp(); }
    // Reads a definition of these bytes, the name accepted as offered.
    int load(const std::string& contents, bool force = true) {
        test::write_bytes(name(), contents);
        printer_definition().file_name = name();
        // Keys must be queued before the call, because the console is scripted and nothing can be
        // typed while the load waits.
        term->type("\r");
        return load_printer_definition(force);
    }
    std::string name() const { return dir.file("PRINTER.DEF"); }
    test::TempDir dir;
};

TEST_F(PrinterFileTest, ReadsEveryField) {
    for (const char* eol : {"\n", "\r\n"}) {
        // Without the reset, the CR LF pass could succeed on values left over from the LF pass.
        reset_printer_definition();
        ASSERT_EQ(load(definition_file(plain_values(), eol)), 0) << shown();
        const PrinterDefinition& d = printer_definition();
        EXPECT_TRUE(d.loaded);
        EXPECT_EQ(d.printer_name, "Test printer 9000");
        EXPECT_EQ(d.label_id, "Made by TALLYVOL");
        EXPECT_EQ(d.columns_init, bytes({27, 69}));
        EXPECT_EQ(d.label_init, bytes({27, 0x26}));
        EXPECT_EQ(d.cover_init, "");
        EXPECT_EQ(d.deinit, bytes({12}));
        // Numeric fields use the same value syntax as the byte strings: the text "30" gives one
        // byte, and its value 30 becomes the width.
        EXPECT_EQ(d.label_margin, 3);
        EXPECT_EQ(d.label_columns, 3);
        EXPECT_EQ(d.label_width, 30);
        EXPECT_EQ(d.label_separation, 2);
        EXPECT_EQ(d.label_length, 9);
        EXPECT_EQ(d.label_printable_length, 8);
        EXPECT_EQ(d.cover_margin, 2);
        EXPECT_EQ(d.cover_width, 60);
        EXPECT_EQ(d.cover_length, 30);
        EXPECT_EQ(d.cover_page_advance, bytes({12}));
        EXPECT_EQ(d.box_side, bytes({179}));
        EXPECT_EQ(d.box_lower_right, bytes({217}));
        EXPECT_NE(shown().find("Configured for Test printer 9000"), std::string::npos);
    }
}

// A failed load returns 1 and leaves the loaded flag as it was, so both starting states are tried.
// The messages of a case must appear in the order listed.
TEST_F(PrinterFileTest, FaultsNameTheFieldAndKeepThePreviousLoadedFlag) {
    auto with = [](int field, const std::string& value) {
        std::vector<std::string> v = plain_values();
        v[static_cast<size_t>(field)] = value;
        return definition_file(v);
    };
    std::vector<std::string> short_file = plain_values();
    short_file.pop_back();
    std::string continued_at_end = definition_file(plain_values());
    // The last "217" in the text is the value of the last field. Ending it with a backslash asks
    // for another line where the file has none, which gives the same message as a missing value.
    continued_at_end.replace(continued_at_end.rfind("217"), 3, "217 \\");
    // Four dashes are enough to end the comments; what follows them on the line is free. In the
    // row with "12 256" the whole text is shown back, because the number goes out of range only at
    // its last digit. The zero check looks at the resulting number, so "0x00" and an empty line
    // are refused like "0".
    const struct {
        std::string contents;
        std::vector<std::string> messages;
    } cases[] = {
        {"no end of comments\n", {"Unable to find string ---- marking end of comments"}},
        {"----\n", {"Error reading printer name field"}},
        {"----\nPrinter\nP\nLabel id\n", {"Error reading label id field"}},
        {definition_file(short_file),
         {"Error reading box lower right field from printer config file"}},
        {continued_at_end, {"Error reading box lower right field from printer config file"}},
        {with(3, "12 256"),
         {"12 256", "Error interpreting printer deinit field from printer config file",
          "Error detected after scanning characters shown above"}},
        {with(1, std::string(51, 'x')),
         {"Field printer label init in printer configuration file is too long"}},
        {with(5, "0"), {"Field label columns in printer configuration file cannot be 0"}},
        {with(6, ""), {"Field label width in printer configuration file cannot be 0"}},
        {with(9, "0x00"),
         {"Field label printable length in printer configuration file cannot be 0"}},
    };
    for (bool loaded_before : {false, true}) {
        for (const auto& c : cases) {
            // The console is set up again before each load, because the search below covers the
            // shown text and a message from an earlier case could otherwise match.
            term = &test::use_headless(kMethodDos);
            printer_definition().loaded = loaded_before;
            EXPECT_EQ(load(c.contents), 1) << c.messages[0];
            EXPECT_EQ(printer_definition().loaded, loaded_before) << c.messages[0];
            size_t at = 0;
            for (const std::string& m : c.messages) {
                // Searching from the place of the previous match enforces the order. Once a
                // message is absent, the position is npos and the later ones fail too.
                at = shown().find(m, at);
                EXPECT_NE(at, std::string::npos) << m << "\n" << shown();
            }
        }
    }
    // A field read before the fault keeps its new value.
    EXPECT_EQ(printer_definition().columns_init, bytes({27, 69}));
}

TEST_F(PrinterFileTest, HostileFilesAreRefusedWithoutHarm) {
    std::string binary;
    // 37 is odd, so the products modulo 256 run through all byte values, NUL and line ends
    // included, once per 256 bytes. Neighbouring bytes always differ, so four dashes in a row
    // cannot occur and the comments never end.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    std::string long_lines = definition_file(plain_values());
    long_lines.insert(0, std::string(10000, 'c') + "\n");
    // 17 is the length of the name being replaced, so the line end after it stays.
    long_lines.replace(long_lines.find("Test printer 9000"), 17, std::string(10000, 'P'));
    EXPECT_EQ(load(binary), 1);
    EXPECT_FALSE(printer_definition().loaded);
    // Lines past 254 characters keep their first 254; the lines after stay in step.
    EXPECT_EQ(load(long_lines), 0) << shown();
    EXPECT_EQ(printer_definition().printer_name, std::string(254, 'P'));
    EXPECT_EQ(printer_definition().box_lower_right, bytes({217}));
}

TEST_F(PrinterFileTest, NameFromTheEnvironmentThenTheLastOneAgain) {
    test::write_bytes(name(), definition_file(plain_values()));
    platform::set_env("TVLPRINT", name());
    // No file name is set in this test, so the Enter accepts the one taken from the environment.
    term->type("\r");
    EXPECT_EQ(load_printer_definition(false), 0) << shown();
    EXPECT_EQ(printer_definition().file_name, name());
    // Loaded: nothing is asked without force.
    EXPECT_EQ(load_printer_definition(false), 0);
    EXPECT_EQ(term->keys_left(), 0u);
    // The environment belongs to the process and outlasts the fixture, so the variable is changed
    // back here.
    platform::set_env("TVLPRINT", "");
    // The missing file is reported; Esc at the name gives up.
    printer_definition().file_name = dir.file("MISSING.DEF");
    term->type("\r");
    EXPECT_EQ(load_printer_definition(true), 1);
    EXPECT_NE(shown().find("File " + dir.file("MISSING.DEF") + " not found"), std::string::npos);
    term->type("\x1b");
    EXPECT_EQ(load_printer_definition(true), 1);
    // Neither the missing file nor the Esc clears the flag set by the first successful load.
    EXPECT_TRUE(printer_definition().loaded);
}

TEST_F(PrinterFileTest, TabChoosesTheFileInTheWindow) {
    test::write_bytes(name(), definition_file(plain_values()));
    // OTHER.DEF is never created. Its directory holds just PRINTER.DEF, which makes the first
    // entry in the window predictable.
    printer_definition().file_name = dir.file("OTHER.DEF");
    term->type("\t\r");  // the window lists the .DEF files; Enter takes the first
    EXPECT_EQ(load_printer_definition(true), 0) << shown();
    EXPECT_EQ(printer_definition().file_name, name());
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
