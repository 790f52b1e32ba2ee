/*
 * Watches for a break while a copy runs: an old abort request is cleared before the signal is
 * hooked, and check() turns a typed Ctrl-C into the same abort flag that the signal sets.
 */
#include "tools/common/copy_break.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/signals.h"
#include "platform/terminal/terminal.h"
#include "tools/common/tool_console.h"

namespace tv::tools {

CopyBreak::CopyBreak() {
    platform::clear_abort();
    platform::install_break_hook();
}

CopyBreak::~CopyBreak() {
    platform::remove_break_hook();
}

bool CopyBreak::check() {
    if (!scripted()) {
        flush_screen();  // what was said before the copy ("Writing...") shows meanwhile
        while (std::optional<platform::InputEvent> e = platform::terminal().read_input(0)) {
            if (e->kind != platform::InputEvent::Key) continue;
            if (e->key == key::ctrl('C')) {
                platform::request_abort();
                flush_typeahead();
                break;
            }
            push_key(e->key);
        }
    }
    // Read even when no key came, since SIGINT sets the flag too.
    return platform::abort_requested();
}

}  // namespace tv::tools
