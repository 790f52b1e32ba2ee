/*
 * Turns a printer device name into an open File. printer_sink picks the destination, and
 * open_printer chooses how it is written: a command, a FIFO or a character device gets a backend
 * from printer_pipe, anything else an ordinary file. The stall timeout and the cancel check kept
 * here are shared by the whole process, and the printer backends ask for them through the
 * accessors while they wait.
 */
#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/host.h"
#include "platform/printer_pipe.h"
#include "platform/signals.h"

namespace tv::platform {
namespace {

int stall_timeout_ms = 30000;
bool (*cancel_check)() = nullptr;

// Whether an executable of that name is in one of the PATH directories.
bool on_path(const std::string& program) {
    std::string path = env("PATH").value_or("/usr/bin:/bin");
    size_t start = 0;
    // The test is <= so that a PATH ending in a colon still yields its last, empty entry: for
    // "/bin:" start reaches 5, the size, and one more round looks in the current directory.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void set_printer_cancel_check(bool (*check)()) {
    cancel_check = check;
}

bool printer_wait_cancelled_now() {
    return abort_requested() || (cancel_check && cancel_check());
}

void set_printer_stall_timeout(int milliseconds) {
    stall_timeout_ms = std::max(milliseconds, 1);
}
int printer_stall_timeout() {
    return stall_timeout_ms;
}

std::optional<PrinterSink> printer_sink(std::string_view device) {
    std::optional<std::string> value = env("TVLPRN_" + std::string(device));
    // A variable set to an empty text counts as unset and falls through to lpr.
    if (value && !value->empty()) {
        if ((*value)[0] == '|') return PrinterSink{true, value->substr(1)};
        return PrinterSink{false, *value};
    }
    if (on_path("lpr")) return PrinterSink{true, "lpr"};
    return std::nullopt;
}

std::unique_ptr<File> open_printer(std::string_view device) {
    std::optional<PrinterSink> sink = printer_sink(device);
    if (!sink) return nullptr;
    if (!sink->is_command) {
        // A FIFO or a device is waited on like a command; a file is written as one.
        std::optional<std::string> host = host_path_of(sink->target);
        struct stat st {};
        // A path that does not exist yet fails the stat and so is opened as a file below.
        if (host && stat(host->c_str(), &st) == 0 &&
            (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            std::unique_ptr<FileBackend> device = open_printer_device(*host);
            if (!device) return nullptr;
            return std::make_unique<File>(std::move(device));
        }
        return open_file(sink->target, OpenMode::Write);
    }
    std::unique_ptr<FileBackend> backend = start_printer_command(sink->target);
    if (!backend) return nullptr;
    return std::make_unique<File>(std::move(backend));
}

}  // namespace tv::platform
