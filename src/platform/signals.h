// Signals: the Ctrl-Break hook and the way out on a fatal signal.
#pragma once

namespace tv::platform {

// The abort flag, set by SIGINT and by a Ctrl-C typed at a key wait; polled by
// long operations (listings, directory walks) and cleared by the main menu.
bool abort_requested();
void request_abort();
void clear_abort();

// Installs the Ctrl-Break hook: SIGINT sets the abort flag and the program goes on.
void install_break_hook();
// Gives SIGINT back the action it had before install_break_hook() (the companion
// programs hold the hook only while they copy).
void remove_break_hook();

// Registers what puts the terminal back as the program found it.  Every signal
// whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGALRM, the fatal ones such as SIGSEGV, the real-time signals, ...)
// calls it and then ends the program with the signal's usual status; SIGINT is
// the Ctrl-Break hook instead.  A signal ignored when the program started stays
// ignored.  The function must be async-signal-safe (it writes fixed byte strings
// and calls tcsetattr).
void set_exit_restore(void (*restore)());

// SIGTSTP calls before_stop, stops the program, and once it is continued calls
// after_continue (both async-signal-safe).
void set_stop_restore(void (*before_stop)(), void (*after_continue)());

}  // namespace tv::platform
