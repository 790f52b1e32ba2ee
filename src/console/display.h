// Display set-up: chooses the screen writing method (from TVLDISP or from what
// the terminal is) and applies the display settings.
#pragma once

#include <cstdint>

namespace tv {

// method 0-4 makes that method the one in force with the menu's screen size; -1
// finds the method out first and remembers it as the start-up method.  On a
// terminal that knows its window's size, the screen is that size (at least
// 80 x 24) unless the size typed in the display settings is in force
// (ScreenState::size_typed), which is then cut to the window.
void display_setup(int method);

// After the terminal's window changed size: the screen in force and the menu's
// screen size become the window's, keeping what the screen shows.
void follow_window_size();

// The method TVLDISP names, or what the terminal is: a terminal on standard output
// gives "VGA" (and sets "Use color" when it shows colours), anything else "DOS".
uint16_t detect_method();

}  // namespace tv
