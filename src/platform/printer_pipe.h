// A printer command: a child process reading the output through a pipe.
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"

namespace tv::platform {

// Starts the command through /bin/sh -c; null, with the "Write fault" critical
// error recorded, when it cannot be started.
std::unique_ptr<FileBackend> start_printer_command(const std::string& command);

}  // namespace tv::platform
