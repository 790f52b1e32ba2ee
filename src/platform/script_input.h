// Answers read as lines, for a program run from a script or a pipe: when
// standard input is not a terminal, each answer a prompt needs is the next line
// of standard input instead of keys.  Installed by the companion programs only;
// while none is installed every prompt reads keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv::platform {

class LineSource {
  public:
    virtual ~LineSource() = default;
    // The next line without its line end (LF, or CR LF); nothing at the end of input.
    virtual std::optional<std::string> next_line() = 0;
};

// The lines of standard input.
std::unique_ptr<LineSource> make_stdin_lines();
// Lines given beforehand (tests).
std::unique_ptr<LineSource> make_fixed_lines(std::vector<std::string> lines);

// The source in use, or null when prompts read keys.
LineSource* script_input();
void set_script_input(std::unique_ptr<LineSource> source);

// Whether standard input is a terminal.
bool stdin_is_terminal();

}  // namespace tv::platform
