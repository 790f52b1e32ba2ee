// The keyboard between the entries of an output.
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace tv {
namespace {

constexpr int kTypeaheadRoom = 18;  // bytes the queue may hold before polling stops

}  // namespace

void poll_output_keys() {
    if (keyboard_state().count >= kTypeaheadRoom) return;
    place_cursor();
    bool paused = false;
    while (true) {
        // The keyboard itself, not the typeahead queue: keys stored there earlier
        // keep their order.
        std::optional<platform::InputEvent> e = platform::terminal().read_input(paused ? -1 : 0);
        if (!e) {
            if (paused) continue;
            return;
        }
        if (e->kind != platform::InputEvent::Key) continue;
        uint16_t k = e->key;
        if (k == key::ctrl('C')) {
            platform::request_abort();
            flush_typeahead();
            return;
        }
        if (paused) {
            // The key that ends a pause is dropped, unless it has no character.
            if (key::is_scan_key(k)) push_key(k);
            return;
        }
        if (k == key::ctrl('S')) {
            paused = true;
            flush_screen();
            continue;
        }
        push_key(k);
        return;
    }
}

bool printer_wait_cancelled() {
    while (std::optional<platform::InputEvent> e = platform::terminal().read_input(0)) {
        if (e->kind != platform::InputEvent::Key) continue;
        if (e->key == key::kEsc || e->key == key::ctrl('C')) return true;
        push_key(e->key);
    }
    return false;
}

}  // namespace tv
