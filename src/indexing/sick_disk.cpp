/*
 * Keeps a partly read disk by counting its record in, then reporting the error.
 */
#include "indexing/sick_disk.h"

#include "catalog/catalog.h"
#include "console/disk_errors.h"

namespace tv {

void keep_sick_disk() {
    Catalog& c = catalog();
    DiskRecord& disk = disk_at(c.disk_count);
    ++c.disk_count;
    report_disk_error(kSickDisk, disk);
}

}  // namespace tv
