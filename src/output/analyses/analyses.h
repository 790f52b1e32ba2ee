// The duplicate, unique and not-backed-up analyses: each narrows the SubsetList
// that a selection filled, sorting it with preset keys, marking the entries to
// drop (with the value file_count, never a file index) and packing the rest.
#pragma once

namespace tv {

// Mode 5 keeps the files that exist more than once, mode 6 those that exist
// once; asks whether matching date and time and matching size are required.
void find_duplicates(int mode);
// Asks for a disk, selects in backup mode and keeps the files of that disk that
// have no copy of the same or a later date on another disk.  0 done, 1 cancelled.
int find_unbacked();
// Removes the marked entries, keeping the order of the others, and reports how
// many are left (waiting for a key when none is).
void pack_subset();

// "MulTi-column dup/unique/no backup": asks which analysis and hands over to the
// multi-column listing.
void choose_multicolumn_analysis();

}  // namespace tv
