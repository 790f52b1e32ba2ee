// The orders in which disks are listed and purged, and the sort option the
// volume listing keeps between calls.  One option for the whole run.
#pragma once

#include <cstdint>

namespace tv {

enum VolumeSortOption : int {
    kVolumeName = 0,
    kFreeSpace = 1,
    kDateIndexed = 2,
    kLabelNumber = 3,
    kPurgeOrder = 4,  // name, then the disk to keep first
    kUnsorted = 'U',  // table order
};

int volume_sort_option();
void set_volume_sort_option(int option);
void reset_volume_sort_option();

// The first run of digits in a disk name read as a decimal number (DISK10 gives
// 10); 0 without digits.  Saturates instead of overflowing.
long label_number(const char* name);

// Compares two disks (entries holding disk indices) by the current option:
// negative when a goes first.  The purge order is total: disks of one name are
// ordered by later date indexed, then more files, then the lower index.
int compare_volumes(const uint32_t* a, const uint32_t* b);

}  // namespace tv
