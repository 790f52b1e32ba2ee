// TVSPLIT: splits one database file into two by marking disks.
#pragma once

#include <string>
#include <vector>

#include "tools/common/tool_console.h"

namespace tv::tools {

extern const ToolIdentity kTvsplit;

// [configuration file [input database [first output [second output]]]]; the exit
// status.
int run_tvsplit(const std::vector<std::string>& positional, const ToolRun& run);

}  // namespace tv::tools
