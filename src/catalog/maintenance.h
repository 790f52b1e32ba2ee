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
int remove_disk(const char* name, const char* tail, uint16_t first);

}  // namespace tv
