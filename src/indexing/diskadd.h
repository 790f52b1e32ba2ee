// The indexing run: disks read into the catalogue one after another, or one
// disk's tree listed on screen.
#pragma once

#include "indexing/index_mode.h"

namespace tv {

// "Start Indexing" (Normal), "Dummy entry index" (Dummy), "IndeX ignoring labels"
// (ManualName), and the whole-disk listing (Listing).  Asks for each disk, reads
// it, and returns when the user is done or declines, or when an error or a limit
// ends the run.
void diskadd(IndexMode mode);

// "^D list directory": one directory's files by a typed path and file spec, or
// the whole tree of the first indexing drive.
void list_directory_action();

}  // namespace tv
