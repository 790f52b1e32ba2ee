// The end of an output, and the printer's page-break pause.
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/output.h"
#include "output/postscript.h"
#include "platform/critical_error.h"

namespace tv {

void report_output_error() {
    show_message("Output error (full disk?)", 0);
}

// Returns 1 only when closing the stream fails. For the screen, or without a stream, it just
// cleans up.
int finish_output(bool screen) {
    OutputTarget& t = output_target();
    int result = 0;
    if (!screen && t.stream) {
        const Settings& s = settings();
        // The final page is ejected before the trailer, and only when form feeds are in use and no
        // pause is made at page breaks.
        if (t.headers && !s.pause_at_page_breaks && s.use_form_feeds) write_char('\f', kToOutput);
        write_trailer();
        if (!detach_stream()) {
            report_output_error();
            result = 1;
        }
    }
    abandon_output();
    return result;
}

// Also runs after a completed output, when the stream has already been detached.
void abandon_output() {
    detach_stream();
    platform::remove_guard();
}

void ready_printer() {
    show_message("Ready printer", kMsgBottomLine | kMsgNoBeep);
    carriage_return();
    clear_to_eol();
}

}  // namespace tv
