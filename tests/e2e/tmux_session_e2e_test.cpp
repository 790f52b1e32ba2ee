// The exit status that a program run in a tmux pane ends with, as the tests read it.
#include <gtest/gtest.h>

#include "tmux_session.h"

namespace tv::e2e {
namespace {

TEST(TmuxSession, WaitExitGivesTheProgramsOwnStatus) {
    struct Case {
        const char* script;
        int status;
    };
    // Any of these may end while tmux, having seen the terminal close, has its
    // SIGCHLD at the default action.
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"kill -TERM $$", 128 + 15},
        {"kill -HUP $$", 128 + 1},
        // The terminal closes a second before the end (and its hang-up is ignored):
        // the pane is dead at once, the status comes later.
        {"trap '' HUP; exec </dev/null >/dev/null 2>&1; sleep 1; exit 4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TmuxSession s("/bin/sh", {"-c", c.script});
        int status = -1;
        ASSERT_TRUE(s.wait_exit(status)) << s.screen();
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
}  // namespace tv::e2e
