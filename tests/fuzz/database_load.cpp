// The database loader on any bytes: a plain load into an empty catalogue, or
// (TV_FUZZ_MERGING) a merge into one that already holds a disk; with
// TV_FUZZ_EXTENDED in TALLYVOL/Extended, which reads "TVEXTEND" files too.
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "core/program.h"
#include "fuzz_world.h"

#ifndef TV_FUZZ_MERGING
#define TV_FUZZ_MERGING 0
#endif
#ifndef TV_FUZZ_EXTENDED
#define TV_FUZZ_EXTENDED 0
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    program().extended_edition = TV_FUZZ_EXTENDED != 0;
    fuzz::fresh_catalog(300, 60, 20);
    if (TV_FUZZ_MERGING) {
        DiskRecord& d = catalog().disk_table[0];
        d = DiskRecord{};
        std::memcpy(d.name, "OLD DISK   ", 12);
        catalog().disk_count = 1;
        make_id_entry(0, 0, 0);
        add_file();
    }
    load_database(fuzz::input_file("FUZZ.DIR", data, size), TV_FUZZ_MERGING != 0);
    return 0;
}
