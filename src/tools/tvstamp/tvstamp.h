// TVSTAMP: copies a database file, adding the .ID entries of disks and
// subdirectories that lack them.
#pragma once

#include <string>
#include <vector>

#include "tools/common/tool_console.h"

namespace tv::tools {

extern const ToolIdentity kTvstamp;

// [configuration file [database]]; the exit status.
int run_tvstamp(const std::vector<std::string>& positional, const ToolRun& run);

}  // namespace tv::tools
