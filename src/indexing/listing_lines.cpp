#include "indexing/listing_lines.h"

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/walk_state.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace tv {
namespace {

// Keys typed during a listing wait in the typeahead queue while it has room.
constexpr int kQueueRoom = 18;

}  // namespace

void count_listing_line() {
    int& lines = walk_state().listing_lines;
    if (++lines < screen_state().height) return;
    more_prompt();
    lines = 1;
}

void set_listing_lines(int count) {
    walk_state().listing_lines = count;
}

void poll_listing_keys() {
    if (keyboard_state().count >= kQueueRoom) return;
    bool paused = false;
    while (true) {
        flush_screen();
        std::optional<platform::InputEvent> e = platform::terminal().read_input(paused ? -1 : 0);
        if (!e) return;
        if (e->kind != platform::InputEvent::Key) continue;
        uint16_t code = e->key;
        if (code == key::ctrl('C')) {
            platform::request_abort();
            flush_typeahead();
            return;
        }
        if (paused) {
            // The key that ends a pause is dropped, unless it has no character.
            if (key::is_scan_key(code)) push_key(code);
            return;
        }
        if (code == key::ctrl('S')) {
            paused = true;
            continue;
        }
        push_key(code);
        return;
    }
}

}  // namespace tv
