// One directory scan of the indexing run, or the volume label of a disk.
//
// filedirx(search_spec, kind, mode) answers a block of the program's heap:
//  - ScanLabel: the 11-character label, blank-padded, with its NUL; null when the
//    disk has none, in Listing mode (which only prints it) and when memory ran out.
//    The label entry's date and time become the volume date and time (0 without).
//  - ScanFiles (modes other than NamesOnly): "F" when at least one file was
//    accepted, else empty.  Each accepted file becomes a FileRecord of the disk
//    being indexed (in the current subdirectory) and is handed to its archive or
//    image reader; in Listing mode it is printed instead.
//  - ScanDirs, and NamesOnly: a name list, the accepted names each ended by a NUL
//    and the list by an empty name.
// Null means memory ran out ("Out of memory in filedirx").
#pragma once

#include <string>
#include <vector>

#include "indexing/heap_block.h"
#include "indexing/index_mode.h"
#include "platform/dos_files.h"

namespace tv {

HeapBlock filedirx(const char* search_spec, ScanKind kind, IndexMode mode);

// The label scan: see filedirx.
HeapBlock scan_label(const char* search_spec, IndexMode mode);
// A directory's entries as find first / find next return them, files and
// directories alike (hidden ones with "Index Hidden files"): the walk reads each
// directory once for its files scan and its directories scan.  false (and out
// empty) when there are more than `most`: a folder that large is searched by each
// scan instead, which then looks only at the entries it reaches (the files scan
// stops at the file limit).
using EntryList = std::vector<platform::FoundEntry>;
bool find_entries(const char* search_spec, EntryList& out, size_t most);

// The files, directories and names scans: see filedirx.  With entries, the scan
// takes them instead of searching the directory again.  With long_names, a name
// list's scan appends the long name of each name it lists (empty when none), in
// the list's order.
HeapBlock scan_entries(const char* search_spec, ScanKind kind, IndexMode mode,
                       const EntryList* entries = nullptr,
                       std::vector<std::string>* long_names = nullptr);

}  // namespace tv
