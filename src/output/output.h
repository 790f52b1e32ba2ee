// Choosing the output of a command, opening and closing it, and the screen pager.
#pragma once

#include <cstdint>

#include "console/file_prompts.h"  // confirm_overwrite
#include "output/output_target.h"

namespace tv {

// Asks for the destination (screen_only: the screen, no question) and opens it.
// screen_geometry: a screen destination pages by the screen's size instead of the
// paper settings; allow_export offers E.  0 ready, 1 cancelled or failed.
int choose_output(bool screen_only, bool screen_geometry, bool allow_export);

// Ends an output: the last form feed, the PostScript trailer, closing the stream
// ("Output error (full disk?)" when that or any earlier write failed).  0 or 1.
int finish_output(bool to_screen);
// Closes whatever is open without finishing it (a listing that was given up).
void abandon_output();

// "Ready printer" on the bottom line, a key wait, then the line erased.
void ready_printer();

// Between the parts of a label or column output: polls the keyboard and, after
// Ctrl-C, asks "Abort printing (Y/N)? " on the bottom line.  True on Yes; the
// abort flag is cleared either way.
bool abort_printing_asked();

// Reports "Output error (full disk?)" with the alarm and a key wait.
void report_output_error();

// The screen pager, between pages and after the last one (at_end).  Reads the
// user's choice: 1 to quit; 0 to go on after position (which it sets; the caller
// prints a new page heading first).  entries is the list being paged, with kPageStart
// set on the first entry of every page shown so far.
int page_prompt(int& position, int& page_counter, bool at_end, const uint32_t* entries);

}  // namespace tv
