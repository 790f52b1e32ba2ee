// Hands a file just recorded by the directory walk to its archive or image reader.
#pragma once

#include <span>

#include "core/records.h"
#include "indexing/archive_frame.h"

namespace tv {

// The first row of the archive-reader table that is switched on and whose pattern
// matches the record's extension gets the file: its reader is called with the
// directory's search specification (ending in "*.*"), the file's name as found
// and the row's switch.  No further row is tried.  The record must be the last
// one committed.
void dispatch_reader(const char* search_spec, const char* found_name, const FileRecord& record,
                     std::span<const ReaderRow> rows = reader_table);

}  // namespace tv
