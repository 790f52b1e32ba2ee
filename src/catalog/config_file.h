// The configuration file: every setting, byte for byte, between runs.
#pragma once

#include <string>

namespace tv {

// The name prompt: "Enter/edit input configuration file name, TAB popup, or ESC:"
// (direction 0) or "output" (1); edits the configuration file name in place.
void ask_configuration_name(int direction);
enum ConfigurationNaming : int { kAskConfigurationName = 0, kCurrentConfigurationName = 1 };
// Reads the configuration file into the settings: mode kAskConfigurationName asks
// for the name first, kCurrentConfigurationName uses the current one.  0 on
// success, 1 on any failure or a cancelled prompt.
int getconf(int mode);
// Writes the configuration file after asking for its name.
void save_configuration();
// Writes the settings to a named file without asking; false when anything failed.
bool write_configuration_file(const std::string& name);

}  // namespace tv
