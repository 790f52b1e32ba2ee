// Display set-up: chooses the screen writing method (from TVLDISP or from what
// the terminal is) and applies the display settings.
#pragma once

#include <cstdint>

namespace tv {

// method 0-4 makes that method the one in force with the menu's screen size; -1
// finds the method out first and remembers it as the start-up method.
void display_setup(int method);

// The method TVLDISP names, or what the terminal is: a terminal on standard output
// gives "VGA" (and sets "Use color" when it shows colours), anything else "DOS".
uint16_t detect_method();

}  // namespace tv
