// What a terminal can do, guessed from its TERM name without a terminfo database.
#pragma once

#include <string_view>

namespace tv::platform {

// False for no terminal type, "dumb", the monochrome DEC terminals (vt100, vt220,
// ...) and names marked monochrome ("-mono", "-m"); true for the families known to
// show colours (xterm, screen, tmux, rxvt, linux, ...) and for other names, since
// nearly every terminal emulator shows the ECMA-48 colours.
bool term_has_colour(std::string_view term);

}  // namespace tv::platform
