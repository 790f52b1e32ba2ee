// Disk maintenance, the volume listing and the analyses on whatever catalogue a
// database file brings, damaged ones included: the file is loaded, listed by
// volume in its duplicate mode, purged, its first disk removed, and every file
// left goes through the duplicate analysis.
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/maintenance.h"
#include "catalog/volume_order.h"
#include "fuzz_world.h"
#include "output/analyses/analyses.h"
#include "output/listing/listing.h"
#include "output/volumes/volume_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    fuzz::fresh_catalog(300, 60, 20);
    if (!load_database(fuzz::input_file("FUZZ.DIR", data, size), false)) return 0;
    Catalog& c = catalog();
    if (c.disk_count == 0) return 0;
    merged_volume_listing();
    set_volume_sort_option(kDateIndexed);
    vollist(kQuickVolumeListing);
    purge_dups();
    char name[12];
    for (int i = 0; i < 12; ++i) name[i] = disk_at(0).name[i];
    remove_disk(name, "deleted", 0);
    for (uint16_t i = 0; i < c.file_count; ++i) c.subset[i] = i;
    c.subset_count = c.file_count;
    fuzz::script_keys("nn");  // neither date nor size has to match
    find_duplicates(kUniqueFiles);
    return 0;
}
