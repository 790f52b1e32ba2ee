// File selection: turns the user's numbered options into the SubsetList, the file
// indices of every record that passes all of them.
#pragma once

#include <cstdint>

#include "output/selection/selection_criteria.h"

namespace tv {

// Preset 0: the user types the option list; preset 1: the list already stored in
// the criteria is used.  The parameters are asked for in both cases.  0 when at
// least one file was selected; 1 when cancelled, refused or nothing matched.
int select_files(int preset);

// Whether a file passes the current criteria.
bool file_matches(uint32_t file_index);
// Rebuilds the SubsetList from every file, or from the previous subset when
// option 18 is in the list, keeping the files that pass (in the base's order).
void filter_subset();

// Shows the prompt and reads an upper-case text of at most width characters: null
// for an empty answer and for Esc (which sets the command-aborted flag).  A disk
// name without '*' is padded with blanks to the width.
char* enter_pattern(const char* prompt, int width, bool is_disk_name);
// Reads universal search strings, one per line, until an empty one: the list, or
// null when it is empty, on Esc (command-aborted flag set) or out of memory.
SearchString* get_zip();

// The number in a disk name: its first run of digits (DISK012 gives 12); 0
// without digits.  Saturates instead of overflowing.
int32_t disk_name_number(const char* name);

}  // namespace tv
