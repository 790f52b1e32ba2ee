// What puts the terminal back as the program found it, usable from a signal
// handler: the saved termios and a few flags in static storage, fixed byte
// strings written with write(2), then tcsetattr().  The real terminal keeps the
// flags up to date as it changes the screen's modes.
#pragma once

namespace tv::platform::tty_restore {

// Saves the modes of the descriptors that are terminals (once; a second call is
// ignored) and arms restore().
void save(int in_fd, int out_fd);
// Whether a saved mode exists for the input or output descriptor.
bool saved_input();
bool saved_output();

// The screen modes restore() must undo.
void set_alternate_screen(bool on);
void set_mouse_reporting(bool on);
// restore() does nothing while disarmed (the terminal is handed back already).
void arm(bool on);

// For a stop (SIGTSTP): restore() now, and after the continue arm again if it
// was armed before (a program stopped while it had handed the terminal back
// stays disarmed).  Async-signal-safe.
void restore_for_stop();
void rearm_after_continue();

// Resets attributes, shows the cursor, turns mouse reporting off, leaves the
// alternate screen and puts the saved modes back.  Async-signal-safe.
void restore();

}  // namespace tv::platform::tty_restore
