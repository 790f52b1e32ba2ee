// A disk whose reading met a critical error stays in the catalogue with what was
// read, under the name "Sick Disk  ".
#pragma once

namespace tv {

// Counts the disk being indexed (the one after the last) into the catalogue and
// reports the recorded critical error in the "Sick Disk" form.
void keep_sick_disk();

}  // namespace tv
