// How a disk is read, and what one directory scan looks for.
#pragma once

#include <cstdint>

namespace tv {

// The modes of the indexing run.  Normal records every file; Dummy records the
// disk and, optionally, its subdirectory tree without file names; Listing shows
// the tree on screen and records nothing; ManualName has the user name every
// disk.  NamesOnly is no run mode: the file window's scan, which only gathers
// names (".." among them).
enum class IndexMode : uint16_t {
    Normal = 0,
    Dummy = 1,
    Listing = 2,
    NamesOnly = 3,
    ManualName = 4
};

// What filedirx looks for: the DOS attribute of its search.
enum ScanKind : uint8_t { ScanFiles = 0, ScanLabel = 8, ScanDirs = 16 };

}  // namespace tv
