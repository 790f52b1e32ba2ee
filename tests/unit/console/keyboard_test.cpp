// Key codes, the typeahead queue, the key translations and the mouse.
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "console_fixture.h"

namespace tv {
namespace {

using test::ConsoleTest;

// A scripted terminal feeds the keyboard code: each test queues keys or mouse events on term,
// reads them back through read_key or get_key_byte, and compares the codes. Settings are assigned
// before the read because translation, mouse handling and the missing-mouse notice show up in what
// that read returns. Two sources feed a read, the typeahead queue and then the terminal, and
// several tests depend on that order.
TEST_F(ConsoleTest, ScanCodeKeysArriveAsZeroThenTheirScanCode) {
    term->push_keys({'a', key::kF1, key::kCtrlEnd});
    // The plain letter takes one byte read and F1 takes two, 0 and then 3Bh, whereas read_key
    // delivers Ctrl-End as one 16-bit code.
    EXPECT_EQ(get_key_byte(), 'a');
    EXPECT_EQ(get_key_byte(), 0);
    EXPECT_EQ(get_key_byte(), 0x3B);
    EXPECT_EQ(read_key(), key::kCtrlEnd);
}

TEST_F(ConsoleTest, TypeaheadComesFirstAndAFullQueueDropsPushes) {
    // The last five pushes meet a full queue and are lost, so the reads below get the oldest
    // kTypeaheadSize bytes in order. The Z waiting in the terminal comes only after them.
    for (int i = 0; i < kTypeaheadSize + 5; ++i) push_key_byte(static_cast<uint8_t>('a' + i % 26));
    EXPECT_EQ(keyboard_state().count, kTypeaheadSize);
    term->push_key('Z');
    for (int i = 0; i < kTypeaheadSize; ++i) EXPECT_EQ(read_key(), 'a' + i % 26);
    EXPECT_EQ(read_key(), 'Z');
}

TEST_F(ConsoleTest, KeyTranslations) {
    struct Case {
        bool ibm, invert;
        uint16_t pressed, returned;
    } cases[] = {
        {true, false, key::kF3, key::kF2},      {true, false, key::kF2, key::kF6},
        {true, false, key::kF9, key::kF5},      {true, false, key::kF1, key::kF1},
        {true, false, key::kF10, key::kF10},    {false, false, key::kF3, key::kF3},
        {false, true, key::kPgUp, key::kPgDn},  {false, true, key::kPgDn, key::kPgUp},
        {false, false, key::kPgUp, key::kPgUp},
    };
    // A translation is applied once: F3 becomes F2 and is not carried on to F6, although F2 alone
    // becomes F6.
    for (const Case& c : cases) {
        settings().ibm_function_keys = c.ibm;
        settings().invert_page_keys = c.invert;
        term->push_key(c.pressed);
        EXPECT_EQ(read_key(), c.returned) << std::hex << c.pressed;
    }
}

TEST(AltLetter, LettersByTheUsLayoutAndNothingElse) {
    for (char l = 'A'; l <= 'Z'; ++l) EXPECT_EQ(alt_letter(key::alt(l)), l - 'A') << l;
    EXPECT_EQ(alt_letter('q'), -1);
    EXPECT_EQ(alt_letter(0x1A00), -1);  // the key right of P
    EXPECT_EQ(alt_letter(0x2B00), -1);
    EXPECT_EQ(alt_letter(0x7800), -1);  // Alt+1
    EXPECT_EQ(alt_letter(key::kF1), -1);
}

TEST_F(ConsoleTest, MouseButtonsAndSummedMotionBecomeKeys) {
    settings().use_mouse = 1;
    settings().mouse_sensitivity = 50;  // 150 mickeys sideways, 50 up or down
    using E = platform::InputEvent;
    // 18 columns (144 mickeys) do nothing; the 19th passes the threshold once.
    term->push_event(E{E::Motion, 0, 10, 0});
    // Motion adds up over events at 8 mickeys a column: 10 + 8 columns give 144, below 150, and
    // one more gives 152, hence a single Right.
    term->push_event(E{E::Motion, 0, 8, 0});
    term->push_event(E{E::Motion, 0, 1, 0});
    term->push_event(E{E::LeftButton});
    // A row counts 16 mickeys, so four rows exceed the 50 needed for one Up.
    term->push_event(E{E::Motion, 0, 0, -4});  // 64 mickeys up
    term->push_event(E{E::RightButton});
    EXPECT_EQ(read_key(), key::kRight);
    EXPECT_EQ(read_key(), key::kSpace);
    EXPECT_EQ(read_key(), key::kUp);
    EXPECT_EQ(read_key(), key::kEnter);
    EXPECT_TRUE(term->mouse_reporting());
    // The change of setting takes effect at the next read, which turns mouse reporting off again.
    settings().use_mouse = 0;
    term->push_key('x');
    EXPECT_EQ(read_key(), 'x');
    EXPECT_FALSE(term->mouse_reporting());
}

TEST_F(ConsoleTest, NoMouseSwitchesTheSettingOff) {
    term->set_has_mouse(false);
    settings().use_mouse = 1;
    term->push_keys({' ', 'k'});  // the notice waits for a key
    // The notice uses up the space, which leaves k for the caller.
    EXPECT_EQ(read_key(), 'k');
    EXPECT_EQ(settings().use_mouse, 0);
    EXPECT_NE(row(0).find("Mouse driver not installed"), std::string::npos);
}

TEST_F(ConsoleTest, SayWhatEmptiesEverythingWaiting) {
    push_key_byte('x');
    term->push_keys({'y', 'z'});
    say_what(kMsgNoWait);
    EXPECT_EQ(keyboard_state().count, 0);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_NE(row(0).find("What?"), std::string::npos);
    EXPECT_EQ(term->beeps(), 1);
}

TEST_F(ConsoleTest, RunningOutOfScriptedKeysFailsInsteadOfHanging) {
    EXPECT_THROW(read_key(), platform::OutOfKeys);
}

}  // namespace
}  // namespace tv
