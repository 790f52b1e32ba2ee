// The volume listing: one line per disk with its space, counts, date indexed and
// bootable flag, optionally followed by the disk's comment and category.
#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

namespace tv {

enum VolumeListingMode : int {
    kAskVolumeListing = 0,    // "List Volumes": sort option, comments, destination asked
    kQuickVolumeListing = 1,  // the current sort option, on the screen
    kDuplicateVolumes = 2,    // as 1, only disks whose name occurs more than once
};

// Runs a listing.  0 after a complete listing, 1 when it was refused, cancelled
// or failed.
int vollist(int mode);
// "^V quick volume list": by name, on the screen.
void quick_volume_list();
// After a merging load: the disks that now occur twice, by name, on the screen.
void merged_volume_listing();

// Starts a page: the page heading with the listing's title, then the column line
// and, on paper, the blank lines after it, all counted in lines_used.
void vol_header(bool screen, int& page_counter, int& lines_used, bool duplicates);

// The line of one disk: the listing's columns, or an export record's fields
// (without the comment and category fields).
std::string volume_line(const DiskRecord& disk, bool export_record);

}  // namespace tv
