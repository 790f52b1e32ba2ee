// Prompts answered by a script: one line per answer, as the companion programs
// read them when standard input is not a terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/prompts.h"
#include "console_fixture.h"
#include "platform/script_input.h"

namespace tv {
namespace {

// The script source is global to the platform layer, so TearDown removes it; otherwise later tests
// would read their answers from it instead of from queued keys.
class ScriptAnswers : public test::ConsoleTest {
  protected:
    void answers(std::vector<std::string> lines) {
        platform::set_script_input(platform::make_fixed_lines(std::move(lines)));
    }
    void TearDown() override { platform::set_script_input(nullptr); }
};

TEST_F(ScriptAnswers, ALineReplacesTheFieldAnEmptyOneKeepsItTheEndIsEsc) {
    struct Case {
        std::vector<std::string> lines;
        uint16_t key;
        const char* text;
        bool aborted;
    };
    // One empty line and no lines at all differ: the first is Enter on the unchanged field, the
    // second is Esc and aborts. The long name is cut to the field's 10 characters, which with the
    // terminator fill text[11].
    const std::vector<Case> cases = {
        {{"new.dir"}, key::kEnter, "new.dir", false},  // as written: no upper case
        {{""}, key::kEnter, "OLD.DIR", false},
        {{}, key::kEsc, "OLD.DIR", true},
        {{"a-name-longer-than-the-field"}, key::kEnter, "a-name-lon", false},
    };
    for (const Case& c : cases) {
        answers(c.lines);
        char text[11] = "OLD.DIR";
        EXPECT_EQ(edit_line(10, 10, -1, -1, text, kEditUpper), c.key);
        EXPECT_STREQ(text, c.text);
        // Nothing here resets the flag between cases, so the last case also shows that the abort
        // before it doesn't carry over.
        EXPECT_EQ(command_aborted(), c.aborted);
    }
}

// Without a default, the empty line and "maybe" are each used up before "y" counts. When the lines
// run out the answer is 0, even though the default is 1.
TEST_F(ScriptAnswers, AQuestionTakesTheFirstCharacterOfItsLine) {
    struct Case {
        std::vector<std::string> lines;
        int default_answer, answer;
        bool aborted;
    };
    const std::vector<Case> cases = {
        {{"yes"}, -1, 1, false},
        {{"no"}, 1, 0, false},
        {{""}, 1, 1, false},                 // the default
        {{"", "maybe", "y"}, -1, 1, false},  // no default: asked again
        {{}, 1, 0, true},                    // no more answers: refused
    };
    for (const Case& c : cases) {
        answers(c.lines);
        prompt_state().command_aborted = false;
        EXPECT_EQ(ask_yes_no(c.default_answer), c.answer) << ::testing::PrintToString(c.lines);
        EXPECT_EQ(command_aborted(), c.aborted);
    }
}

// A message with no flags would normally wait for a key. Under a script it must not use up an
// answer, which the next edit_line proves by still getting "kept".
TEST_F(ScriptAnswers, AKeyWaitGoesOnWithoutTakingALine) {
    answers({"kept"});
    show_message("Something happened", 0);
    EXPECT_FALSE(screen_has("hit any key"));
    char text[11] = "";
    edit_line(10, 10, -1, -1, text, 0);
    EXPECT_STREQ(text, "kept");
}

}  // namespace
}  // namespace tv
