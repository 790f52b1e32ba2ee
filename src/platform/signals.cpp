#include "platform/signals.h"

#include <atomic>
#include <csignal>

namespace tv::platform {
namespace {

volatile std::sig_atomic_t abort_flag = 0;
std::atomic<void (*)()> exit_restore{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free, "read from a signal handler");

// The signals that end the program: it puts the terminal back first.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void on_break(int) {
    abort_flag = 1;
}

void on_ending_signal(int signal_number) {
    if (void (*restore)() = exit_restore.load()) restore();
    // SA_RESETHAND has put the default action back; the signal is blocked while
    // this handler runs and takes effect as soon as it returns.
    std::raise(signal_number);
}

}  // namespace

bool abort_requested() {
    return abort_flag != 0;
}
void request_abort() {
    abort_flag = 1;
}
void clear_abort() {
    abort_flag = 0;
}

void install_break_hook() {
    struct sigaction action {};
    action.sa_handler = on_break;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for a key wakes up and sees the flag
    sigaction(SIGINT, &action, nullptr);
}

void set_exit_restore(void (*restore)()) {
    exit_restore = restore;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int s : kEndingSignals) sigaction(s, &action, nullptr);
}

}  // namespace tv::platform
