// The terminal of a program run from a script: the "DOS" stream as plain text on
// standard output (no escape sequences, no alternate screen, no bell), and a key
// wait that never waits (the answers come as lines, script_input.h).
#pragma once

#include <memory>

#include "platform/terminal/terminal.h"

namespace tv::platform {

std::unique_ptr<Terminal> make_plain_terminal();

// The plain text of control bytes: line feeds kept, escape sequences, carriage
// returns, backspaces and the bell left out.
std::string plain_control(const char* bytes, size_t n);

}  // namespace tv::platform
