// Loading, merging and saving the database file.  The dialogue around them (the
// name prompts, the merge question, the size limits) belongs to the program.
#pragma once

#include <string>

#include "platform/file.h"

namespace tv {

// Reads the database file `name` into the catalogue after probing its drive: a
// plain load replaces what is in memory, a merge adds the file's disks after those
// in memory.  Every failure is reported on the screen; true when the file was read.
bool load_database(const std::string& name, bool merging);

// Writes the catalogue to `name` after probing its drive, keeping the old file as
// .BAK when "Create .BAK files" is on.  Every failure is reported on the screen;
// true when the file was written (the catalogue then counts as saved).
bool save_database_as(const std::string& name);
// Writes the whole catalogue in the standard variant; false at the first failing
// write.
bool write_catalog(platform::File& f);
// Removes trailing blanks; 1, with "You don't really want a blank in the middle
// of the file name do you?", when a blank is left inside.
int blank_in_name(std::string& name);

}  // namespace tv
