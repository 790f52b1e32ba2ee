// Keyboard macros: 26 texts bound to Alt+A ... Alt+Z, edited in the macro editor
// and kept in the configuration file.
#pragma once

namespace tv {

enum MacroMode : int { kMacrosClear = 0, kMacrosEdit = 1, kMacrosShow = 2 };

// Mode 0 empties every macro; mode 1 runs the macro editor; mode 2 moves the
// cursor to (0, 14) and shows the macro table (for help screens).  True when the
// user asked, after editing, for the configuration file to be saved; the caller
// saves it.
bool keyboard_macros(int mode);

}  // namespace tv
