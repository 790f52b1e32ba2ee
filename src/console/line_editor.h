// The single-line editor used by every prompt: edits a text buffer in place in a
// field of the screen and returns the key that ended the edit.
#pragma once

#include <cstdint>

namespace tv {

enum EditFlags : int {
    kEditMacros = 0x01,        // Alt+letter appends that keyboard macro
    kEditUpper = 0x02,         // typed letters and macro text are made upper case
    kEditPlaceholder = 0x04,   // the field shows a placeholder until the first key
    kEditLeaveAtEdges = 0x08,  // Up/Down, and moves past either end, end the edit
    kEditBeepStrange = 0x10,   // unknown control and scan-code keys beep instead of ending
    kEditReturnScan = 0x20,    // any scan-code key the editor does not handle ends the edit
    kEditStartAtEnd = 0x40,    // the cursor starts after the last character
    kEditTabReturns = 0x80,    // Tab ends the edit (callers open a file window)
};

// Edits text (capacity + 1 bytes) in a field of width cells at (x, y); x < 0 means
// the cursor position.  Returns 13 for Enter or line feed, 27 for Esc, 18 for
// Ctrl-R, 9 for Tab (with kEditTabReturns), or the key handed back under the flags.
uint16_t edit_line(int capacity, int width, int x, int y, char* text, int flags);

// " INSERT  ON " or " INSERT OFF " at the bottom right, as Ins shows it; the
// cursor and the colour stay where they were.
void show_insert_status();

}  // namespace tv
