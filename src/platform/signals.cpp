#include "platform/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tv::platform {
namespace {

volatile std::sig_atomic_t abort_flag = 0;
struct sigaction before_break_hook {};
bool break_hook_installed = false;
std::atomic<void (*)()> exit_restore{nullptr};
std::atomic<void (*)()> stop_hook{nullptr};
std::atomic<void (*)()> continue_hook{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free, "read from a signal handler");

// Every signal whose default action ends the process (with or without a core
// dump), apart from SIGINT, which is the Ctrl-Break hook, and SIGKILL, which
// cannot be caught.  The real-time signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGTERM, SIGHUP,    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
    SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGIO,
    SIGPWR,  SIGSTKFLT, SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,
};

void on_break(int) {
    abort_flag = 1;
}

void on_ending_signal(int signal_number) {
    if (void (*restore)() = exit_restore.load()) restore();
    // SA_RESETHAND has put the default action back; the signal is blocked while
    // this handler runs and takes effect as soon as it returns.
    std::raise(signal_number);
}

void install_stop_handler();

// SIGTSTP: the terminal is handed back, the program stops with the default
// action, and once continued it takes the terminal back (the SIGCONT handler of
// the key wait then redraws the screen).
void on_stop_signal(int) {
    const int saved_errno = errno;
    if (void (*hook)() = stop_hook.load()) hook();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    std::raise(SIGTSTP);  // pending: the signal is blocked while this handler runs
    sigset_t just_stop, old;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &just_stop, &old);  // the program stops here
    sigprocmask(SIG_SETMASK, &old, nullptr);
    install_stop_handler();
    if (void (*hook)() = continue_hook.load()) hook();
    errno = saved_errno;
}

void install_stop_handler() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

// A signal the program was started with ignored (nohup, a parent that ignores
// SIGPIPE) stays ignored.
bool inherited_ignored(int signal_number) {
    struct sigaction current {};
    return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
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
    struct sigaction before {};
    sigaction(SIGINT, &action, &before);
    if (!break_hook_installed) before_break_hook = before;
    break_hook_installed = true;
}

void remove_break_hook() {
    if (!break_hook_installed) return;
    sigaction(SIGINT, &before_break_hook, nullptr);
    break_hook_installed = false;
}

void set_exit_restore(void (*restore)()) {
    exit_restore = restore;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    // One call per signal: the handler goes in and the one it replaced comes back
    // out; an ignored one is put back.  The signals wait blocked meanwhile, so an
    // ignored one that comes in between is dropped as it would have been.
    sigset_t all, before_mask;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before_mask);
    auto install = [&](int s) {
        struct sigaction before {};
        if (sigaction(s, &action, &before) == 0 && before.sa_handler == SIG_IGN)
            sigaction(s, &before, nullptr);
    };
    for (int s : kEndingSignals) install(s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) install(s);
    sigprocmask(SIG_SETMASK, &before_mask, nullptr);
}

void set_stop_restore(void (*before_stop)(), void (*after_continue)()) {
    stop_hook = before_stop;
    continue_hook = after_continue;
    if (!inherited_ignored(SIGTSTP)) install_stop_handler();
}

}  // namespace tv::platform
