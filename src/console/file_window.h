// The file window: a Tab in a file name prompt opens it on the name's directory;
// the user walks directories and picks a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tv {

// Capacity of the file name buffers of the prompts (a whole host path fits).
constexpr size_t kNameCapacity = 255;

// Where the file window gets its lists from: the subdirectories (".." included)
// of the directory of a search specification, or the files matching it.  The
// directory walk answers this; the program installs it at start-up.  Without one
// the window shows empty lists.
using NameLister = std::vector<std::string> (*)(const std::string& search_spec, bool directories);
void set_name_lister(NameLister lister);

// On a choice the chosen file's full name is copied into name (capacity
// characters); on Esc the command-aborted flag is set and name is unchanged.
void selwin(char* name, size_t capacity);

// Edits a file name at the cursor in a 60-column field that scrolls, with the
// file window on Tab (when allowed): the prompts for configuration, database and
// other file names.  Returns the key that ended the edit (Esc sets the
// command-aborted flag).
int edit_file_name(char* name, bool allow_window);

}  // namespace tv
