// The prompts around a file name that every program shares: the database file
// name prompt, the check for a blank inside a name, and the question before an
// existing file is overwritten.
#pragma once

#include <string>

namespace tv {

// The database file name prompt: direction 0 input, 1 output.  Edits the
// database name in place; Esc sets the command-aborted flag.  TALLYVOL offers the
// file window on Tab; the companion programs have none.
void ask_database_name(int direction);

// Removes trailing blanks; 1, with "You don't really want a blank in the middle
// of the file name do you?", when a blank is left inside.
int blank_in_name(std::string& name);

// 0 when the file name may be used: no blank inside, the drive ready, and no file
// of that name or the user agreed to overwrite it.  1 to ask for another name.
int confirm_overwrite(const char* name);

}  // namespace tv
