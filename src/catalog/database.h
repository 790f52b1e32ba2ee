// Loading, merging and saving the database file.  The dialogue around them (the
// name prompts, the merge question, the size limits) belongs to the program.
#pragma once

#include <string>

#include "console/file_prompts.h"  // blank_in_name, shared with the configuration file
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
// Writes the whole catalogue, in the standard variant or (extended set) the
// extended one; false at the first failing write.
bool write_catalog(platform::File& f, bool extended = false);
// Whether the catalogue's counts fit the standard variant.
bool catalog_fits_standard();

}  // namespace tv
