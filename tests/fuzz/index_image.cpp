// A whole indexing run of an image of any bytes: the disk started with the space
// bar, an unlabelled disk named, the run ended at the next disk's prompt; every
// other question is answered with Esc or N.
#include "core/settings.h"
#include "fuzz_world.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    fuzz::fresh_catalog(2000, 200, 20);
    settings().index_hidden = 1;
    settings().use_descriptions = 1;
    platform::map_drive('A', fuzz::input_file("FUZZ.IMG", data, size));
    fuzz::script_keys(" FUZZED\r\r");
    diskadd(IndexMode::Normal);
    platform::unmap_all_drives();
    return 0;
}
