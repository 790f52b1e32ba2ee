// What the three companion programs share around their work: the command-line
// options, the console (a real terminal, or plain text and answers as lines when
// run from a script), the banner and its pause, the default names, the
// configuration file and the way out.
#pragma once

#include <string>
#include <vector>

namespace tv::tools {

struct ToolIdentity {
    const char* program;      // "tvsplit"
    const char* title;        // "TVSPLIT database split utility"
    const char* arguments;    // "[CONFIGURATION-FILE [INPUT [FIRST-OUTPUT [SECOND-OUTPUT]]]]"
    const char* description;  // the lines of --help after the usage line
};

// How a run is made; tests leave the pause out.
struct ToolRun {
    bool pause = true;
};

using ToolBody = int (*)(const std::vector<std::string>& positional, const ToolRun& run);

// The program entry: --help and --version (without a terminal), --drive X=PATH,
// then the console, the body, and the console handed back.  The exit status.
int tool_main(const ToolIdentity& id, int argc, char** argv, ToolBody body);

// The options before the positional arguments; false when the program is to end
// at once with status.
bool read_tool_options(const ToolIdentity& id, const std::vector<std::string>& args,
                       std::vector<std::string>& positional, int& status);

// True while the answers come from a script.
bool scripted();

// The display from the environment, or plain text from a script.
void start_tool_screen();
// "\n<title> version 5.26 - February 7, 1993\n" through the prompt route.
void show_tool_banner(const ToolIdentity& id);
// Reads the clock until its seconds value has been seen to change three times
// (the first reading counts as the first change).
void pause_for_banner();
// The host's current directory; false, after "Unable to determine current
// working directory", when it cannot be found.
bool tool_current_dir(std::string& dir);
// The setting defaults, the keyboard macros emptied, the configuration file read
// (a missing one leaves the defaults) and its display settings applied.
void read_tool_configuration(const std::string& name);
// "Extra command line parameter(s) starting with <a> ignored".
void report_extra_parameter(const std::string& a);

// Text for the screen, through the prompt route.
void say(const char* text);
void say(const std::string& text);
// A message with the bell and a key wait (a script's run goes straight on).
void say_and_wait(const std::string& text);
// Remembers the text that ends the run: after a video screen is left it is shown
// again on the normal screen.
void last_words(const std::string& text);

// Leaves the screen the way the program found it.
void restore_tool_console();

}  // namespace tv::tools
