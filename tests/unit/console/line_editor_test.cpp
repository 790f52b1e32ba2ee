// The line editor: one table of key sequences and what they leave behind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::ConsoleTest;

// A table drives most of the line editor's checks: each row holds the arguments for one edit_line
// call, the keys to feed it, and the text, return value and beeps expected afterwards.
// EditLineCases queues a row's keys on the scripted terminal, runs the edit on a fresh buffer and
// compares. The separate tests after it cover what outlives a call or shows on the screen: the
// aborted flag, the insert mode, the status text and the scrolled field.
struct EditCase {
    const char* name;
    // capacity limits the characters in the text and width the columns shown; when capacity is
    // larger, the field scrolls. flags combines kEdit bits, 0 for none.
    int capacity, width, flags;
    const char* start;
    bool insert;
    // The last key has to end the edit, otherwise edit_line would go on reading and run out of
    // scripted keys.
    std::vector<uint16_t> keys;
    const char* text;  // the text afterwards
    // The key that ended the edit, except that a line feed comes back as Enter.
    uint16_t returned;
    int beeps;
};

constexpr uint16_t kEnter = key::kEnter;

// One case a row: clang-format would spread each over a dozen lines.
// clang-format off
const EditCase kCases[] = {
    {"typing overwrites and extends", 10, 10, 0, "abc", false, {'X', 'Y', 'Z', 'W', kEnter},
     "XYZW", kEnter, 0},
    {"a full field beeps at its end", 3, 3, 0, "abc", false,
     {key::kEnd, 'd', kEnter}, "abc", kEnter, 1},
    {"insert pushes the last character out", 4, 4, 0, "abcd", true, {key::kRight, 'X', kEnter},
     "aXbc", kEnter, 0},
    {"ctrl-left from inside the second word stops on the blank", 20, 20, 0, "hello world", false,
     {key::kEnd, key::kLeft, key::kLeft, key::kCtrlLeft, 'Q', kEnter}, "helloQworld", kEnter, 0},
    {"ctrl-right from the start stops on the w", 20, 20, 0, "hello world", false,
     {key::kCtrlRight, 'Q', kEnter}, "hello Qorld", kEnter, 0},
    {"ctrl-right never runs past the end", 20, 20, 0, "ab", false,
     {key::kCtrlRight, key::kCtrlRight, key::kCtrlRight, 'c', kEnter}, "abc", kEnter, 0},
    {"ctrl-end cuts at the cursor", 20, 20, 0, "abcdef", false,
     {key::kRight, key::kRight, key::kCtrlEnd, kEnter}, "ab", kEnter, 0},
    {"del and backspace", 20, 20, 0, "abcdef", false,
     {key::kDel, key::kRight, key::kBackspace, key::kBackspace, kEnter}, "cdef", kEnter, 0},
    {"the placeholder is blanked by the first character", 10, 10, kEditPlaceholder, "", false,
     {'n', 'e', 'w', kEnter}, "new", kEnter, 0},
    {"pgup in a 60-wide field moves 55 left", 80, 60, 0,
     "0123456789012345678901234567890123456789012345678901234567890123456789", false,
     {key::kEnd, key::kPgUp, 'X', kEnter},
     "012345678901234X678901234567890123456789012345678901234567890123456789", kEnter, 0},
    // Number fields are 2 to 5 wide: a page move must not leave the text.
    {"pgup in a narrow field stays at the start", 3, 3, 0, "12", false,
     {key::kPgUp, key::kCtrlEnd, key::kBackspace, 'x', kEnter}, "1x", kEnter, 0},
    {"pgdn in a narrow field stays inside the text", 3, 3, 0, "12", false,
     {key::kPgDn, key::kPgDn, 'x', key::kCtrlEnd, key::kBackspace, kEnter}, "", kEnter, 0},
    {"upper case flag", 10, 10, kEditUpper, "", false, {'a', 'B', 'c', kEnter}, "ABC", kEnter, 0},
    {"macros append at the end, cut at the capacity", 6, 6, kEditMacros | kEditUpper, "ab", false,
     {key::alt('Q'), kEnter}, "abMACR", kEnter, 0},
    {"without the macro flag an alt key ends the edit", 6, 6, 0, "ab", false,
     {key::alt('Q')}, "ab", key::alt('Q'), 0},
    {"strange keys beep with the flag", 6, 6, kEditBeepStrange, "ab", false,
     {key::kF5, key::ctrl('B'), kEnter}, "ab", kEnter, 2},
    {"strange keys end the edit without it", 6, 6, 0, "ab", false, {key::ctrl('B')}, "ab",
     key::ctrl('B'), 0},
    {"return scan keys come before macros", 6, 6, kEditMacros | kEditReturnScan, "ab", false,
     {key::alt('Q')}, "ab", key::alt('Q'), 0},
    {"leave at edges", 6, 6, kEditLeaveAtEdges, "ab", false, {key::kRight, key::kRight, key::kRight},
     "ab", key::kRight, 0},
    {"leave at edges: up", 6, 6, kEditLeaveAtEdges, "ab", false, {key::kUp}, "ab", key::kUp, 0},
    {"without it up is ignored", 6, 6, 0, "ab", false, {key::kUp, 'z', kEnter}, "zb", kEnter, 0},
    {"start at end", 6, 6, kEditStartAtEnd, "ab", false, {'c', kEnter}, "abc", kEnter, 0},
    {"tab returns with its flag", 6, 6, kEditTabReturns, "ab", false, {key::kTab}, "ab",
     key::kTab, 0},
    {"ctrl-r returns", 6, 6, 0, "ab", false, {key::ctrl('R')}, "ab", key::ctrl('R'), 0},
    {"line feed ends like enter", 6, 6, 0, "ab", false, {key::kLineFeed}, "ab", kEnter, 0},
    {"a field scrolls when the capacity exceeds the width", 30, 5, 0, "", false,
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', kEnter}, "abcdefghij", kEnter, 0},
};
// clang-format on

TEST_F(ConsoleTest, EditLineCases) {
    // Macros are indexed by letter, A being 0, so Alt-Q uses entry 16. In the row with capacity 6,
    // "ab" leaves room for four characters, and the upper case flag turns "macr" into MACR.
    std::strcpy(settings().macros['Q' - 'A'], "macro text");
    for (const EditCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The insert mode is shared state that an edit leaves behind, so each row sets its own.
        // With it on, typing X after the a of "abcd" at capacity 4 gives "aXbc": the d drops out.
        prompt_state().insert_mode = c.insert;
        // Large enough for the widest row, capacity 80 plus the terminator. In that row End puts
        // the cursor at 70, PgUp moves it back 55 to 15, and X replaces the character there.
        char buf[128] = {};
        std::strcpy(buf, c.start);
        for (uint16_t k : c.keys) term->push_key(k);
        // The terminal's beep count runs on through the whole table, so only the difference
        // belongs to this row.
        int beeps = term->beeps();
        // The 5 is the screen column and the 3 the row of the field.
        uint16_t got = edit_line(c.capacity, c.width, 5, 3, buf, c.flags);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(got, c.returned);
        EXPECT_EQ(term->beeps() - beeps, c.beeps);
        // Catches an edit that ends too early. In "leave at edges" two Rights bring the cursor
        // from 0 to the end of "ab", and only the third may leave.
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_LT(std::strlen(buf), static_cast<size_t>(c.capacity) + 1);
    }
}

TEST_F(ConsoleTest, EscapeSetsTheAbortedFlagAndTheNextEditClearsIt) {
    char buf[8] = "ab";
    term->push_key(key::kEsc);
    EXPECT_EQ(edit_line(5, 5, 0, 0, buf, 0), key::kEsc);
    // The flag is kept outside the edit, so a caller can still ask for it after edit_line has
    // returned; it lasts until the next edit.
    EXPECT_TRUE(command_aborted());
    term->push_key(kEnter);
    edit_line(5, 5, 0, 0, buf, 0);
    EXPECT_FALSE(command_aborted());
}

TEST_F(ConsoleTest, InsertKeyTogglesAndShowsTheStatusOnTheBottomLine) {
    char buf[8] = "";
    term->push_keys({key::kIns, kEnter});
    edit_line(5, 5, 0, 0, buf, 0);
    // Ins is handled inside the edit, which goes on until Enter, and the mode stays on after the
    // return.
    EXPECT_TRUE(prompt_state().insert_mode);
    // The status takes columns 67 to 77, and its leading blank already carries the status
    // attribute checked below.
    EXPECT_EQ(row(24).substr(67), " INSERT  ON");
    EXPECT_EQ(attr_at(67, 24), role_attribute(kRoleStatus));
}

TEST_F(ConsoleTest, TheFieldShowsTheTextFromTheFirstShownIndex) {
    char buf[40] = "";
    term->type("abcdefghij");
    term->push_key(kEnter);
    // Here the step is 5 / 3 = 1. After the j the cursor is at index 10, so the first shown index
    // ends at 6: g to j fill four columns and the cursor has the fifth. The two leading blanks are
    // the columns left of the field, which starts at column 2.
    edit_line(30, 5, 2, 4, buf, 0);
    // 10 characters in a 5-wide field: the first shown index moved right in steps
    // of width / 3 (at least 1) until the cursor, after the j, fits in the field.
    EXPECT_EQ(row(4), "  ghij");
}

}  // namespace
}  // namespace tv
