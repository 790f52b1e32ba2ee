// The indexing run: disks read into the catalogue one after another, or one
// disk's tree listed on screen.
#pragma once

#include "core/records.h"
#include "indexing/index_mode.h"

namespace tv {

// "Start Indexing" (Normal), "Dummy entry index" (Dummy), "IndeX ignoring labels"
// (ManualName), and the whole-disk listing (Listing).  Asks for each disk, reads
// it, and returns when the user is done or declines, or when an error or a limit
// ends the run.
void diskadd(IndexMode mode);

// Called with each disk a run has put into the catalogue (after any old copy of
// it was removed); null for none.  Scripted runs report the disks through it.
using DiskIndexedHook = void (*)(const DiskRecord& disk);
void set_disk_indexed_hook(DiskIndexedHook hook);
DiskIndexedHook disk_indexed_hook();

// "^D list directory": one directory's files by a typed path and file spec, or
// the whole tree of the first indexing drive.
void list_directory_action();

}  // namespace tv
