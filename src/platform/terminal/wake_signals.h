// SIGWINCH (the window changed size) and SIGCONT (the program was stopped and goes
// on) for the key wait.  Each handler sets a flag and writes a byte into a pipe
// that the wait polls, so that a signal coming just before poll() still ends it.
#pragma once

namespace tv::platform::wake_signals {

// Creates the pipe and installs the handlers; remove() puts the default actions
// back and closes the pipe.
void install();
void remove();

// The pipe's reading end for poll(), or -1 when there is none.
int fd();
// Empties the pipe once poll() has seen it readable.
void drain();

// Each answers whether its signal came since the last call, and clears it.
bool take_window_changed();
bool take_continued();

}  // namespace tv::platform::wake_signals
