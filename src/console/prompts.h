// Dialogue outside the menus: one-line messages, one-key answers, Y/N questions,
// name and number entry, and the small text helpers that go with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace tv {

// Flags of show_message().
enum MessageFlags : int {
    kMsgBottomLine = 1,  // on the bottom screen line; the key pressed is returned, no new line
    kMsgNoBeep = 2,
    kMsgNoWait = 4,     // return after the text (a question follows)
    kMsgSameLine = 8,   // stay where the cursor is
    kMsgKeepPage = 16,  // with kMsgBottomLine: no room made, the caller left the last row free
};

struct PromptState {
    bool command_aborted = false;  // set when the user left an edit with Esc
    bool insert_mode = false;      // toggled by Ins, kept for the whole run
    bool invalid_number = false;   // the last number entry did not convert
    // Told the text of every message shown (a run without a screen prints them).
    void (*message_listener)(const char* text) = nullptr;
};

PromptState& prompt_state();
void reset_prompts();
inline bool command_aborted() {
    return prompt_state().command_aborted;
}

// A one-line notice; returns the key pressed (with a key wait).
uint16_t show_message(const char* text, int flags);
// A designed message, then (when there is one) a line of its own with the host's
// reason or the way out; the wait for a key comes after the last line.
uint16_t show_message_with_reason(const char* text, const std::string& reason, int flags = 0);
// The bell, unless the alarm is switched off.
void beep();
// Reads one answer key: the default (a character, or -1 for none) is shown; Enter
// answers it, Esc gives 27, arrows are ignored; the answer is upper-cased, echoed
// and followed by a new line.
int ask_key(int default_char);
// Y/N question: default 0 (No), 1 (Yes), anything else none.  1 for Y, 0 for N.
int ask_yes_no(int default_answer);
// Edits a name of at most capacity characters at the cursor, starting from the
// given text; mode 1 forces upper case.  A new heap string, or null when the answer
// is empty, the user pressed Esc (which also writes "*** Command aborted ***"), or
// memory ran out ("Out of memory in getname").
char* getname(int capacity, int mode, const char* start);
// Edits an empty field of the given width and returns the decimal number typed;
// the old value when the entry is empty or not a number (which beeps and sets the
// invalid-number flag).
long read_number(long value, int width);
// "Hit any key to return to menu..." on the bottom line; the first key that is not
// an arrow is returned.
uint16_t wait_for_menu();
// "--More--" on the bottom line, a key wait, then a cleared screen.
void more_prompt();
// Moves the cursor to the start of the next message row.
void goto_next_message_row();
// Appends texts to buf while its length stays below limit; returns buf.
char* append_limited(char* buf, size_t limit, std::initializer_list<const char*> texts);
// Removes trailing blanks; returns the new length.
size_t trim_blanks(char* text);
// Cuts the text at its first line feed or carriage return and turns every byte
// FFh into a blank.
void clean_line(char* text);
// Pads a name with blanks to width characters (buf holds width + 1 bytes).
void pad_name(char* buf, size_t width);

}  // namespace tv
