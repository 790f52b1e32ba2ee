// Choosing disks as a whole: by name pattern, by date indexed and by size class.
// The disk covers and disk labels print the disks chosen here.  One
// DiskSelection for the whole run, reached through disk_selection(); the
// criteria stay until the next selection.
#pragma once

#include <cstdint>

namespace tv {

// The criteria a user can choose (0 means every disk).
enum DiskCriterion : int {
    kAllDisks = 0,
    kDiskNameCriterion = 1,
    kDateIndexedCriterion = 2,
    kDiskSizeCriterion = 3,
};

// Size classes by total bytes: 5.25-inch floppies, 3.5-inch floppies, others.
enum DiskSizeClass : int { kFiveInch = 0, kThreeInch = 1, kOtherSize = 2 };

struct DiskSelection {
    bool chosen[4] = {};    // by DiskCriterion
    char pattern[12] = {};  // upper case; blank-padded to 11 without a '*'
    uint16_t earliest = 0, latest = 0xFFFF;
    int size_class = kFiveInch;
};

DiskSelection& disk_selection();
void reset_disk_selection();

int disk_size_class(uint32_t total_bytes);

// The dialogue: asks for the criteria and their values, then fills the
// SubsetList, in file-table order, with every record of a disk that passes them
// (only the .ID entries, records with an empty name, with only_id).  0 when at
// least one record was selected; 1 when cancelled, refused or nothing matched.
int select_disks(bool only_id);

// Whether a disk fails the chosen criteria (a disk index outside the table
// always does).
bool disk_rejected(uint32_t disk);

}  // namespace tv
