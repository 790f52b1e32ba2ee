// The catalogue's long names in the database file: the section after the last
// file record (catalog/long_name_section.h), read at the end of a load and
// written at the end of a save.
#pragma once

#include <cstdint>

#include "platform/file.h"

namespace tv {

// Where a load put the file's records: its subdirectory entries from index
// subdir_base on (a merge drops the file's Root entry, so its entry n lands at
// subdir_base + n - 1), its file records from file_base on; subdirs and files
// are the file's own counts.
struct LongNameLoad {
    bool merging = false;
    uint32_t subdir_base = 0, file_base = 0;
    uint32_t subdirs = 0, files = 0;
};

// Reads the section at the file's position, if there is one, onto the records
// just loaded.  A damaged section is reported, with what it had before the
// damage kept; the records stay loaded either way.
void load_long_names(platform::File& f, const LongNameLoad& where);

// Writes the section for the whole catalogue; nothing when no record and no
// subdirectory has a long name.  False when writing failed.
bool save_long_names(platform::File& f);

}  // namespace tv
