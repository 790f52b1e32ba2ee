// The termios settings the real terminal changes.  Each answers false when the
// descriptor is no terminal or the mode cannot be read or set.
#pragma once

namespace tv::platform::tty_modes {

// Raw keyboard input: no echo, no line editing, no signals from keys (Ctrl-C and
// Ctrl-Z arrive as bytes 3 and 26), no flow control (Ctrl-S and Ctrl-Q arrive), no
// CR to LF translation (Enter arrives as 13).  Output settings are left alone.
bool set_raw_input(int fd);

// Output processing (OPOST: LF sent as CR LF, and the like).
bool get_output_processing(int fd, bool& on);
bool set_output_processing(int fd, bool on);

}  // namespace tv::platform::tty_modes
