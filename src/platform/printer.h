// The printer devices of "Printer port Name" (PRN, LPT1, LPT2, LPT3, EPT) on the
// host.  Each maps to a sink through its environment variable TVLPRN_<device>:
//   - a path: a file is written like any file; a FIFO or a device (such as
//     /dev/usb/lp0) is opened without waiting and written as a command is below,
//     so that one nobody reads is offline and one that stops taking bytes stalls;
//   - '|' and a command: run through /bin/sh -c, receiving the output on its
//     standard input (its own output goes to /dev/null).
// Without the variable every device is the command lpr when lpr is on PATH, and
// cannot be opened otherwise.
//
// A command is the printer of a DOS machine: one that cannot start, or that ends
// without taking the first bytes written to it, is offline (the "Write fault"
// critical error is recorded and the write fails).  Writing never raises SIGPIPE,
// and a command that stops taking bytes for the stall timeout fails the write
// instead of hanging the program; closing waits for the command as long again
// and then ends it.  A command that exits with a failure status fails the close.
// Every such wait can be given up by the user (the cancel check below), which
// counts as an offline printer.  A failed or given-up command is ended with its
// whole process group, and so is whatever a finished command left running in it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace tv::platform {

// Opens a printer device for writing; null when it cannot be opened.
std::unique_ptr<File> open_printer(std::string_view device);

// What a device maps to: a path, or a command (the text after '|'); nothing when
// it is not mapped.
struct PrinterSink {
    bool is_command = false;
    std::string target;
};
std::optional<PrinterSink> printer_sink(std::string_view device);

// Asked every few milliseconds while a printer command is waited for: true gives
// the wait up.  The abort flag (SIGINT) gives it up too.  Null: only the flag.
void set_printer_cancel_check(bool (*check)());
bool printer_wait_cancelled_now();

// The longest a printer command may go without taking bytes (default 30 s).
void set_printer_stall_timeout(int milliseconds);
int printer_stall_timeout();

}  // namespace tv::platform
