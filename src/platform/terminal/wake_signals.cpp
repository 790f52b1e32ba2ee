/*
 * Turns two signals into flags and a readable pipe. After install(), on_signal() sets a flag and
 * writes a byte; a wait can poll fd(), call drain() and then take the flags. In that order a
 * signal arriving midway still leaves its flag set.
 */
#include "platform/terminal/wake_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tv::platform::wake_signals {
namespace {

volatile std::sig_atomic_t window_changed = 0;
volatile std::sig_atomic_t continued = 0;
int pipe_ends[2] = {-1, -1};

void on_signal(int signal_number) {
    // write() may change errno while the interrupted code has yet to read it.
    const int saved_errno = errno;
    if (signal_number == SIGWINCH) window_changed = 1;
    if (signal_number == SIGCONT) continued = 1;
    if (pipe_ends[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] ssize_t ignored = write(pipe_ends[1], &byte, 1);  // full: already woken
    }
    errno = saved_errno;
}

void set_handlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    sigaction(SIGCONT, &action, nullptr);
}

bool take(volatile std::sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

void install() {
    // Non-blocking, so that a full pipe cannot hold up the handler and drain() ends on an empty
    // one.
    if (pipe_ends[0] < 0 && pipe2(pipe_ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        pipe_ends[0] = pipe_ends[1] = -1;  // the wait then only misses a signal's moment
    }
    set_handlers(on_signal);
}

void remove() {
    // The handlers go first, so that none writes to a closed descriptor.
    set_handlers(SIG_DFL);
    for (int& end : pipe_ends) {
        if (end >= 0) close(end);
        end = -1;
    }
}

int fd() {
    return pipe_ends[0];
}

void drain() {
    char bytes[64];
    while (pipe_ends[0] >= 0 && read(pipe_ends[0], bytes, sizeof bytes) > 0) {
    }
}

bool take_window_changed() {
    return take(window_changed);
}
bool take_continued() {
    return take(continued);
}

}  // namespace tv::platform::wake_signals
