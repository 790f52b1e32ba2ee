// The checks an output name passes before the file is created.
#pragma once

#include <initializer_list>
#include <string>

namespace tv::tools {

// True, after "<out> is the same file as <other>: choose another output name",
// when the output names one of the files given (an input, the other output):
// creating it would destroy that file before it is read.
bool same_as_another(const std::string& out, std::initializer_list<const std::string*> others);

}  // namespace tv::tools
