// File names of the companion programs: defaults built from the environment and
// the current directory, and names from the command line laid over them.
#pragma once

#include <string>

namespace tv::tools {

// make_name of the variable's value over dir with the default name.
std::string name_from_environment(const char* variable, const std::string& dir,
                                  const char* default_name);
// A command-line name over the current one, part by part; "*..." keeps it.
void apply_name_argument(const std::string& arg, std::string& name);
// Whether a command-line argument keeps the default.
inline bool keeps_default(const std::string& arg) {
    return !arg.empty() && arg[0] == '*';
}

}  // namespace tv::tools
