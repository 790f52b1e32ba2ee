// Disk maintenance: the guards many actions call first, and removing, renaming,
// clearing and purging disks.
#pragma once

#include <cstdint>

namespace tv {

// 1, after "No disks in database" (no key wait), when the catalogue has no disks.
int require_disks();
// 1, after "No files in database", when it has no files.
int require_files();

// Takes the first disk at or after index first whose name equals name (11
// characters, compared exactly) out of the catalogue, with its files, members
// and subdirectories, and renumbers everything after it.  Prints "Volume ", the
// name, a blank and the tail.  1 (nothing printed or changed) when there is no
// such disk.
int remove_disk(const char* name, const char* tail, uint32_t first);

// "ReName a disk in database" (force_upper) and "^N rename with mixed case": asks
// for the old and the new name and stores the new one unless a disk has it.
void rename_disk(bool force_upper);
// "^R remove all disks": after a Yes the catalogue is empty with its Root entry.
void clear_all_disks();
// "Purge duplicate Volumes": of every group of disks of one name keeps the one
// indexed last (then the one with the most files, then the first in the table).
void purge_dups();

}  // namespace tv
