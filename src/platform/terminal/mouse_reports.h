// Mouse reports of xterm-style terminals, turned into the program's mouse events.
//
// SGR report (mode 1006):  ESC [ < button ; column ; row M   (m on release)
// X10 report (the fallback of terminals without 1006):  ESC [ M b x y, each of
//     b, x, y a byte holding its value + 32.
// button: bits 0-1 the button (0 left, 1 middle, 2 right; 3 released in X10),
//     bits 2-4 Shift, Meta, Ctrl, bit 5 motion, bit 6 wheel (0 up, 1 down),
//     bit 7 the extra buttons 8-11.  Columns and rows count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/terminal/terminal.h"

namespace tv::platform {

class MouseReports {
  public:
    // The event of an SGR report given from '<' to its final byte ("<0;10;5M"), or
    // nothing for a malformed report and for what the program does not use
    // (middle button, releases, motion that stays in its cell).
    std::optional<InputEvent> sgr_report(std::string_view report);
    // The same for the three bytes of an X10 report.
    std::optional<InputEvent> x10_report(uint8_t b, uint8_t x, uint8_t y);

  private:
    std::optional<InputEvent> event_for(int button, int x, int y, bool released);

    // The cell of the last report; motion is measured from it.
    int last_x_ = -1, last_y_ = -1;
};

}  // namespace tv::platform
