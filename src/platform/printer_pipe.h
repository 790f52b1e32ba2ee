// A printer command: a child process reading the output through a pipe; and a
// printer path that is a FIFO or a device, written the same way.
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"

namespace tv::platform {

// Starts the command through /bin/sh -c; null, with the "Write fault" critical
// error recorded, when it cannot be started.
std::unique_ptr<FileBackend> start_printer_command(const std::string& command);

// Opens a FIFO or a device (a host path) as a printer: never waiting in the open
// (a FIFO that no program reads is offline at once), and written as a command is,
// with the stall timeout and the cancel check.  Null, with the "Write fault"
// critical error recorded, when it cannot be opened.
std::unique_ptr<FileBackend> open_printer_device(const std::string& path);

}  // namespace tv::platform
