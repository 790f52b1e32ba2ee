// DESCRIPT.ION description files: one line per file, its name, a blank and the
// description, which becomes the comment of the file's record.
#pragma once

#include <cstdint>

#include "platform/file.h"

namespace tv {

// With "Extract comments from 4DOS/NDOS description files" on, gives each record
// from first_record on (the directory's files and what their readers added) whose
// name and extension a line of dir's DESCRIPT.ION names the line's description as
// its comment; a later line for the same name wins.  Archive members are left
// alone.  dir ends in a backslash.  1 when memory ran out, else 0.
int read_descriptions(const char* dir, uint32_t first_record);

struct Description {
    char name[9] = {};
    char ext[4] = {};
    char text[55] = {};
};

// Reads the line at position (-1 once the end was reached) and moves position to
// the next line.  Lines that name no 8.3 file are passed over.  False when no
// further line was read.
bool next_description(platform::File& file, int64_t& position, Description& out);

}  // namespace tv
