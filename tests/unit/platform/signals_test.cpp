#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace tv::platform {
namespace {

TEST(Signals, BreakSetsTheAbortFlagAndTheProgramGoesOn) {
    install_break_hook();
    clear_abort();
    std::raise(SIGINT);
    EXPECT_TRUE(abort_requested());
    clear_abort();
    EXPECT_FALSE(abort_requested());
}

int restore_marker_fd = -1;
void write_restore_marker() {
    [[maybe_unused]] ssize_t ignored = write(restore_marker_fd, "restored", 8);
}

// Each ending signal runs the restore function, then ends the program with that
// signal's status.
TEST(Signals, EndingSignalsRestoreAndEndWithTheirStatus) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
        int marker[2];
        ASSERT_EQ(pipe(marker), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(marker[0]);
            restore_marker_fd = marker[1];
            set_exit_restore(write_restore_marker);
            std::raise(signal_number);
            _exit(0);  // not reached
        }
        close(marker[1]);
        char got[16] = {};
        const ssize_t n = read(marker[0], got, sizeof got);
        close(marker[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(std::string(got, n > 0 ? n : 0), "restored") << strsignal(signal_number);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal_number);
        EXPECT_EQ(WTERMSIG(status), signal_number);
    }
}

// A signal the program was started with ignored (as under nohup) stays ignored, and
// the signals blocked while the handlers go in are unblocked again.  The child's
// exit status says what it found.
TEST(Signals, InheritedIgnoredSignalStaysIgnored) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGHUP, SIG_IGN);
        set_exit_restore([] {});
        std::raise(SIGHUP);  // ends the child unless still ignored
        struct sigaction term {};
        sigaction(SIGTERM, nullptr, &term);
        if (term.sa_handler == SIG_DFL) _exit(2);  // the other signals have the handler
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        _exit(sigismember(&blocked, SIGTERM) ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tv::platform
