// The checks an output name passes before the file is created.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/file.h"

namespace tv::tools {

// True, after "<out> is the same file as <other>: choose another output name",
// when the output names one of the files given (an input, the other output):
// creating it would destroy that file before it is read.
bool same_as_another(const std::string& out, std::initializer_list<const std::string*> others);

// Creates (or truncates) an output database; null when that fails or when the
// name is not a regular file (a device, a FIFO, a directory is never written).
std::unique_ptr<platform::File> create_output(const std::string& name);

}  // namespace tv::tools
