// Prompts and messages: numbers, one-key answers, Y/N questions, names, notices.
#include <gtest/gtest.h>

#include <cstring>

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {
namespace {

using test::ConsoleTest;

// The first argument, 99, is the answer for an empty line and for text that isn't a number. Only
// the second kind sets invalid_number and beeps, so a caller tells the two apart by the flag:
// "12x" is refused as a whole, not read as 12.
TEST_F(ConsoleTest, ReadNumber) {
    struct Case {
        const char* typed;
        long result;
        bool invalid;
        int beeps;
    } cases[] = {{"12", 12, false, 0},
                 {"12x", 99, true, 1},
                 {"", 99, false, 0},
                 {"-7", -7, false, 0},
                 {"x", 99, true, 1}};
    for (const Case& c : cases) {
        term->type(c.typed);
        term->push_key(key::kEnter);
        // The terminal's beep count runs on from case to case, so each case compares the
        // difference.
        int beeps = term->beeps();
        EXPECT_EQ(read_number(99, 5), c.result) << c.typed;
        EXPECT_EQ(prompt_state().invalid_number, c.invalid) << c.typed;
        EXPECT_EQ(term->beeps() - beeps, c.beeps) << c.typed;
    }
}

// The Up arrow is skipped and the wait goes on to 'y'. A default of -1 means there is none, so
// Enter comes back as itself. Esc is never replaced by the default.
TEST_F(ConsoleTest, AskKeyUpperCasesEchoesAndAnswersTheDefaultOnEnter) {
    term->push_keys({key::kUp, 'y'});
    EXPECT_EQ(ask_key('N'), 'Y');
    EXPECT_EQ(row(0), "Y");
    term->push_key(key::kEnter);
    EXPECT_EQ(ask_key('N'), 'N');
    term->push_key(key::kEnter);
    EXPECT_EQ(ask_key(-1), key::kEnter);
    term->push_key(key::ctrl('E'));
    EXPECT_EQ(ask_key(-1), key::ctrl('E'));
    // Each answer ends its line: Y, N and the bare Enter took rows 0 to 2, so the control key's
    // echo lands on row 3.
    EXPECT_EQ(row(3), "^E");
    term->push_key(key::kEsc);
    EXPECT_EQ(ask_key('Y'), key::kEsc);
}

// Without a default, Enter and 'x' are both turned down, each with its own notice, before 'n'
// gives 0; hence two rows with the notice.
TEST_F(ConsoleTest, AskYesNoDefaultsAndTheRequiredAnswer) {
    term->push_key(key::kEnter);
    EXPECT_EQ(ask_yes_no(1), 1);
    term->push_keys({key::kEnter, 'x', 'n'});
    EXPECT_EQ(ask_yes_no(-1), 0);
    int asked = 0;
    for (int y = 0; y < 25; ++y)
        if (row(y).find("Y or N answer required: ") != std::string::npos) ++asked;
    EXPECT_EQ(asked, 2);
}

TEST_F(ConsoleTest, AQuestionAfterANoWaitMessageStaysOnItsLine) {
    show_message("Return to DOS? ", kMsgNoBeep | kMsgNoWait);
    term->push_key('y');
    EXPECT_EQ(ask_yes_no(0), 1);
    EXPECT_EQ(row(0), "Return to DOS? Y");
}

// The space ends the first wait and Ctrl-C the second. One beep is expected in all, because the
// second message carries kMsgNoBeep.
TEST_F(ConsoleTest, MessagesGoBelowEachOtherWithTheirKeyWait) {
    screen_state().next_message_row = 5;
    term->push_keys({' ', key::ctrl('C')});
    show_message("first", 0);
    show_message("second", kMsgNoBeep);
    EXPECT_EQ(row(5), "first - hit any key");
    EXPECT_EQ(row(6), "second - hit any key");
    EXPECT_EQ(term->beeps(), 1);
    EXPECT_TRUE(platform::abort_requested());  // Ctrl-C at a key wait
    EXPECT_EQ(attr_at(0, 5), role_attribute(kRoleHighlight));
    EXPECT_TRUE(screen_state().action_area_written);
}

// Text that ends on the last row scrolls up for the next message, which comes
// right below it; so does each message after it.
TEST_F(ConsoleTest, MessagesAtTheFootOfTheScreenScrollInsteadOfOverwriting) {
    goto_xy(0, 24);
    write_text("Database load completed", kToScreen);
    term->push_keys({' ', ' '});
    show_message("first", kMsgNoBeep);  // its key wait ends with a new line
    // Two scrolls moved this row from 24 to 22: one to make room for the message, one for the line
    // end after its key. The second message finds row 24 empty and needs only the latter.
    EXPECT_EQ(row(22), "Database load completed");
    EXPECT_EQ(row(23), "first - hit any key");
    show_message("second", kMsgNoBeep);
    EXPECT_EQ(row(21), "Database load completed");
    EXPECT_EQ(row(22), "first - hit any key");
    EXPECT_EQ(row(23), "second - hit any key");
    EXPECT_EQ(row(24), "");
}

TEST_F(ConsoleTest, BottomLineMessageReturnsTheKey) {
    term->push_key('q');
    EXPECT_EQ(show_message("--More--", kMsgBottomLine | kMsgNoBeep), 'q');
    EXPECT_EQ(row(24), "--More-- - hit any key");
}

// Neither call passes kMsgNoBeep, so the setting alone has to silence both the direct beep and the
// message's own.
TEST_F(ConsoleTest, AlarmOffSilencesTheBeep) {
    settings().alarm_off = 1;
    beep();
    show_message("x", kMsgNoWait);
    EXPECT_EQ(term->beeps(), 0);
}

// The caller owns the returned text and gives it back with mem::release. Null stands for both an
// empty answer and Esc, even when a starting text was passed; command_aborted() tells which it
// was.
TEST_F(ConsoleTest, GetnameGivesHeapTextOrNull) {
    term->type("work");
    term->push_key(key::kEnter);
    char* name = getname(11, 1, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "WORK");
    mem::release(name);

    term->push_key(key::kEnter);
    EXPECT_EQ(getname(11, 1, nullptr), nullptr);
    EXPECT_FALSE(command_aborted());

    term->type("abc");
    term->push_key(key::kEsc);
    EXPECT_EQ(getname(11, 0, "start"), nullptr);
    EXPECT_TRUE(command_aborted());
    bool shown = false;
    for (int y = 0; y < 25; ++y)
        shown |= row(y).find("*** Command aborted ***") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(ConsoleTest, GetnameWithoutMemoryReportsAndAborts) {
    // With the budget set to what is already in use, the next allocation fails. The one queued key
    // answers the error message's wait.
    mem::set_budget(mem::used_bytes());
    term->push_key(' ');
    EXPECT_EQ(getname(11, 1, nullptr), nullptr);
    EXPECT_TRUE(command_aborted());
    EXPECT_EQ(row(0), "Out of memory in getname - hit any key");
}

TEST_F(ConsoleTest, WaitForMenuIgnoresArrows) {
    term->push_keys({key::kUp, key::kLeft, 'x'});
    EXPECT_EQ(wait_for_menu(), 'x');
    EXPECT_EQ(row(24), "Hit any key to return to menu...");
}

TEST(TextHelpers, TrimCleanPadAndAppend) {
    char a[16] = "name   ";
    EXPECT_EQ(trim_blanks(a), 4u);
    // The literal is split because 'c' is a hex digit and would otherwise join the \xFF escape.
    // The byte becomes a blank and the text ends at the carriage return.
    char b[16] =
        "ab\xFF"
        "c\r\nrest";
    clean_line(b);
    EXPECT_STREQ(b, "ab c");
    char c[12] = "WORK";
    pad_name(c, 11);
    EXPECT_STREQ(c, "WORK       ");
    char d[16] = "AB";
    // The limit of 5 counts the text already there: "AB" leaves room for "CDE", and "HI" is
    // dropped.
    append_limited(d, 5, {"CDEFG", "HI"});
    EXPECT_STREQ(d, "ABCDE");
}

}  // namespace
}  // namespace tv
