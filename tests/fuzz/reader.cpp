// An archive or picture reader on any bytes, the way the directory walk calls it:
// the file's own record committed last, its folder's search specification.  The
// reader and the file name come from the build (tests/fuzz/CMakeLists.txt).
#include <cstring>

#include "catalog/catalog.h"
#include "core/names.h"
#include "core/settings.h"
#include "fuzz_world.h"
#include "indexing/archive_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    fuzz::fresh_catalog(2000, 4, 4);
    fuzz::input_file(TV_FUZZ_NAME, data, size);
    make_id_entry(0, 0, 0);
    add_file();
    FileRecord& file = file_at(catalog().file_count);
    file = FileRecord{};
    split_name_ext(TV_FUZZ_NAME, file.name, file.ext);
    file.size = static_cast<uint32_t>(size);
    add_file();
    std::string spec = fuzz::folder() + "/*.*";
    TV_FUZZ_READER(spec.c_str(), TV_FUZZ_NAME, kSwitchYes);
    return 0;
}
