// TVMERGE: merges two database files into a third without loading them.
#pragma once

#include <string>
#include <vector>

#include "tools/common/tool_console.h"

namespace tv::tools {

extern const ToolIdentity kTvmerge;

// [configuration file [first input [second input [output [first common category
// [second common category]]]]]]; the exit status.
int run_tvmerge(const std::vector<std::string>& positional, const ToolRun& run);

}  // namespace tv::tools
