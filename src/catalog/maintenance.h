// Disk maintenance: the guards many actions call first, and removing, renaming,
// clearing and purging disks.
#pragma once

namespace tv {

// 1, after "No disks in database" (no key wait), when the catalogue has no disks.
int require_disks();
// 1, after "No files in database", when it has no files.
int require_files();

}  // namespace tv
