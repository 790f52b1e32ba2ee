// The editor of file-specification lists (NAME.EXT patterns), line by line or in
// a full-screen grid; and the date prompts.
#pragma once

#include <cstdint>

#include "core/spec_list.h"

namespace tv {

// Mode 0: line entry (a new list replaces the one passed as soon as a
// specification is typed; Tab switches to the grid); mode 1: the full-screen grid.
// Returns the list to keep; Esc sets the command-aborted flag.
SpecEntry* get_list(SpecEntry* list, int mode);

// "Enter NAME date (STYLE): (no limit)": a DOS packed date, or the default for an
// empty answer or Esc.
uint16_t ask_date(const char* name, uint16_t default_value);
// The earliest and then, unless Esc was pressed, the latest date.
void ask_date_range(uint16_t& earliest, uint16_t& latest);

}  // namespace tv
