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

// Registers what puts the terminal back as the program found it.  SIGTERM, SIGHUP
// and fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) call it and then end
// the program with the signal's usual status.  The function must be
// async-signal-safe (it writes fixed byte strings and calls tcsetattr).
void set_exit_restore(void (*restore)());

}  // namespace tv::platform
