// Asking for the destination of an output and opening it.
#include <cstdio>
#include <string>

#include "catalog/database.h"
#include "console/disk_errors.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/output.h"
#include "output/postscript.h"
#include "platform/critical_error.h"
#include "platform/file.h"
#include "platform/host_reason.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr int kFileNameWidth = 57;
constexpr const char* kPrinterPorts[] = {"PRN", "LPT1", "LPT2", "LPT3", "EPT"};

// Clamps before narrowing to 16 bits: margins that exceed the paper by 3 lines would otherwise
// turn -3 into 65533.
uint16_t at_least_zero(int v) {
    return static_cast<uint16_t>(v > 0 ? v : 0);
}

// The destination key; 0 for Esc.
int ask_destination(bool allow_export) {
    // Asks again until a listed key comes; E counts only when the prompt offered it.
    while (true) {
        write_prompt(allow_export ? "Output to Printer, Screen, Disk or Export (P/S/D/E)? "
                                  : "Output to Printer, Screen or Disk (P/S/D)? ");
        int k = ask_key(-1);
        if (k == key::kEsc) return 0;
        if (k == 'P' || k == 'S' || k == 'D' || (k == 'E' && allow_export)) return k;
    }
}

// The separator and the quoting of an export; false on Esc.
bool ask_export_format(OutputTarget& t) {
    write_prompt("Enter character to use as field separator (comma, space, tab, etc): ");
    int k = ask_key(-1);
    if (k == key::kEsc) return false;
    t.separator = static_cast<char>(k);
    write_prompt("Put quotes around all strings? ");
    t.quote_all = ask_yes_no(0) == 1;
    t.quote = t.quote_all ? "\"" : "";
    return true;
}

// The disk file name; empty on Esc.
std::string ask_file_name() {
    while (true) {
        write_prompt("\vEnter disk file name: ");
        char* typed = getname(kFileNameWidth, 0, nullptr);  // kept as typed, as host names are
        if (!typed) {
            // A null name means Esc only when the command was aborted; otherwise the question is
            // put again.
            if (command_aborted()) return {};
            continue;
        }
        // Copied first, because the typed buffer is released on the next line.
        std::string name = typed;
        mem::release(typed);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // A result other than 0 rejects the name and the loop asks for another one.
        if (confirm_overwrite(name.c_str()) == 0) return name;
    }
}

void ask_disk_file_questions(OutputTarget& t) {
    const Settings& s = settings();
    t.postscript = s.use_postscript && s.disk_output_postscript;
    write_prompt("Do you want headers in disk file? (Y/N) ");
    t.headers = ask_yes_no(1) == 1;
    if (t.left_margin != 0) {
        write_prompt("Do you want left margin allowance in disk file? (Y/N) ");
        // The default passed here follows the headers answer: 1 with headers, 0 without. Declining
        // sets the margin to 0, which choose later relies on when it works out the line width.
        if (ask_yes_no(t.headers ? 1 : 0) == 0) t.left_margin = 0;
    }
}

// Opens the stream under the critical-error guard; 0 or 1 as choose_output.
int open_stream(OutputTarget& t, const std::string& name) {
    platform::take_host_reason();  // only this open's reason is shown
    // The guard stays installed when the opening succeeds; only the failure path below removes it.
    platform::install_guard();
    // A listing file is a regular file: a device or a FIFO given as its name is
    // refused, never written (printers are devices by design and are not checked).
    bool to_file = t.destination != 'P';
    std::unique_ptr<platform::File> stream;
    if (!to_file) {
        platform::set_printer_cancel_check(printer_wait_cancelled);
        platform::clear_abort();  // an earlier Ctrl-C must not give this printer up
        stream = platform::open_printer(name);
    } else if (platform::file_kind(name) != platform::FileKind::Other) {
        stream = platform::open_file(name, platform::OpenMode::Write);
    } else {
        platform::record_host_reason("not a regular file: devices and FIFOs are never written");
    }
    bool opened = stream != nullptr;
    if (stream && t.destination == 'P') {
        // An offline printer shows now, before anything is printed.
        stream->putc('\r');
        // The flush pushes the carriage return out to the device at once, and its result decides
        // whether the printer counts as opened.
        opened = stream->flush();
    }
    if (!opened || platform::critical_error_code() != 0) {
        // Read before the stream is closed and the guard removed, so that the message reflects
        // what happened while opening.
        bool recorded = platform::critical_error_code() != 0;
        stream.reset();
        platform::remove_guard();
        if (recorded) {
            show_message("Can't write, check for disk write protection or printer offline", 0);
        } else {
            char text[160];
            std::snprintf(text, sizeof text, "Unable to open %s for output", name.c_str());
            std::string reason = platform::take_host_reason();
            // For a printer the host's reason is replaced by a hint on how to map the port: for
            // LPT1 it names TVLPRN_LPT1=PATH.
            if (!to_file)
                reason = "map " + name + " with TVLPRN_" + name + "=PATH or TVLPRN_" + name +
                         "='|command'";
            show_message_with_reason(text, reason);
        }
        return 1;
    }
    // Ownership of the stream is handed over here, so the lines below reach it through the output
    // target.
    attach_stream(std::move(stream));
    write_prolog();
    t.stream->clear_error();
    platform::clear_abort();
    return 0;
}

// Returns 0 with the target ready and 1 on a cancel or a failed opening. The target is first
// filled from the paper settings, then adjusted for the destination, and only then opened, because
// the questions asked on the way change its margin and headers.
int choose(bool screen_only, bool screen_geometry, bool allow_export) {
    const Settings& s = settings();
    reset_output_target();
    OutputTarget& t = output_target();
    // The lines left between the margins: paper of 66 lines with margins of 3 and 3 gives 60.
    t.page_length = at_least_zero(s.paper_length - s.top_margin - s.bottom_margin);
    t.left_margin = s.left_margin;
    t.line_width = s.paper_width;
    int k = screen_only ? 'S' : ask_destination(allow_export);
    if (k == 0) return 1;
    t.destination = static_cast<char>(k);
    t.postscript = false;
    t.export_records = false;
    t.headers = true;
    std::string name;
    switch (k) {
        case 'P':
            // A port setting of 5 or more falls back to the first name, PRN, instead of reading
            // past the table.
            name = kPrinterPorts[s.printer_port < 5 ? s.printer_port : 0];
            t.postscript = s.use_postscript;
            break;
        case 'S':
            t.left_margin = 0;
            // Without screen_geometry the paper's page length and width stay in force on the
            // screen too. With it, a screen of 25 by 80 gives 24 lines of 79 characters.
            if (screen_geometry) {
                t.page_length = at_least_zero(screen_state().height - 1);
                t.line_width = at_least_zero(screen_state().width - 1);
            }
            break;
        case 'E':
            t.export_records = true;
            t.headers = false;
            t.left_margin = 0;
            t.page_length = 63000;
            if (!ask_export_format(t)) return 1;
            break;
        default:
            break;
    }
    // A page too short for anything would never take an entry.
    if (t.page_length == 0) t.page_length = 1;
    // The screen needs no file or printer stream, so the target is complete here.
    if (k == 'S') {
        platform::clear_abort();
        return 0;
    }
    if (k == 'D' || k == 'E') {
        name = ask_file_name();
        if (name.empty()) return 1;
        // An export skips these questions, since its headers and margin were already switched off
        // above.
        if (k == 'D') ask_disk_file_questions(t);
    }
    // Must follow the disk file questions, which may drop the margin: width 80 with margin 5
    // leaves 75, or the full 80 when the margin was declined.
    t.line_width = at_least_zero(t.line_width - t.left_margin);
    // A nonzero result from drive_ready gives up before the file is opened; printers are not
    // checked this way.
    if ((k == 'D' || k == 'E') && drive_ready(name.c_str())) return 1;
    return open_stream(t, name);
}

}  // namespace

// The cursor is placed again after every outcome, so the result is held until that is done.
int choose_output(bool screen_only, bool screen_geometry, bool allow_export) {
    int result = choose(screen_only, screen_geometry, allow_export);
    place_cursor();
    return result;
}

}  // namespace tv
