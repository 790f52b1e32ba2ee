// DESCRIPT.ION lines on any bytes, given to a directory of a few files.
#include "indexing/descriptions.h"
#include "catalog/catalog.h"
#include "core/names.h"
#include "core/settings.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    fuzz::fresh_catalog(20, 4, 4);
    settings().use_descriptions = 1;
    fuzz::input_file("DESCRIPT.ION", data, size);
    // Each record is filled in at index file_count before add_file(), which takes no argument,
    // adds it.
    for (const char* name : {"README.TXT", "A", "GAME.EXE"}) {
        FileRecord& f = file_at(catalog().file_count);
        f = FileRecord{};
        split_name_ext(name, f.name, f.ext);
        add_file();
    }
    // This gets the folder, not a file path, so DESCRIPT.ION must already be written there.
    read_descriptions((fuzz::folder() + "\\").c_str(), 0);
    return 0;
}
