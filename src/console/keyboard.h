// Keyboard input: one 16-bit key code per key press through read_key(), a small
// typeahead queue for pushed-back and synthesised keys, the mouse turned into keys,
// and the two key translations of the settings.
#pragma once

#include <cstdint>

#include "platform/terminal/keys.h"

namespace tv {

constexpr int kTypeaheadSize = 19;

struct KeyboardState {
    uint8_t queue[kTypeaheadSize] = {};
    int count = 0;
    bool mouse_started = false;
    int mouse_dx = 0, mouse_dy = 0;  // movement summed since the last synthesised key
};

KeyboardState& keyboard_state();
void reset_keyboard();

// The next key code (waits).
uint16_t read_key();
// The next key byte (waits); a scan-code key arrives as 0, then its scan code.
int get_key_byte();
// Appends a key byte to the typeahead queue unless it is full.
void push_key_byte(uint8_t b);
// Pushes a whole key code (a scan-code key as 0 and its scan code).
void push_key(uint16_t code);
// The macro index 0-25 of an Alt+letter key, or -1.
int alt_letter(uint16_t code);
// Empties the typeahead queue and the keys waiting, then shows "What?".
void say_what(int message_flags);
// A key if one is waiting (the queue first, then the keyboard), without waiting.
bool poll_key(uint16_t& code);
// Empties the typeahead queue.
void flush_typeahead();

// Between the entries of an output: keeps keys typed meanwhile for later; Ctrl-C
// sets the abort flag, Ctrl-S pauses until the next key.
void poll_output_keys();
// Asked while a printer does not take bytes: true when Esc or Ctrl-C was typed,
// which gives the printer up as offline.  Other keys stay in the typeahead queue.
bool printer_wait_cancelled();

}  // namespace tv
