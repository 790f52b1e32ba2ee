// Loading, merging and saving the database file.
#pragma once

#include <string>

#include "platform/file.h"

namespace tv {

// "Get or merge database": mode 0 loads (replacing or merging), mode 1 ("^G get
// database and CNF file") asks the merge question and hands over to the
// configuration loader, which comes back here with mode 0.
void gettvl(int mode);
// The merge answer of a "^G" load that the configuration loader carries into its
// second call; reset whenever a load ends.
bool load_is_merging();
void set_load_merging(bool merging);
// Whether the last load merged a file into the catalogue to the end.  The
// caller then lists the disks whose names now occur twice.
bool last_load_merged();

// The database file name prompt: direction 0 input, 1 output.  Edits the
// database name in place; Esc sets the command-aborted flag.
void ask_database_name(int direction);

// "Write database to disk".
void save_database();
// Writes the whole catalogue in the standard variant; false at the first failing
// write.
bool write_catalog(platform::File& f);
// Removes trailing blanks; 1, with "You don't really want a blank in the middle
// of the file name do you?", when a blank is left inside.
int blank_in_name(std::string& name);

}  // namespace tv
