// The configuration reader on any bytes.
#include "catalog/config_file.h"
#include "core/program.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    // getconf() gets no path, so the fuzzed file must be written and named in config_name first.
    program().config_name = fuzz::input_file("FUZZ.CNF", data, size);
    getconf(1);
    return 0;
}
