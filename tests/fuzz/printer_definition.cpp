// The printer definition reader on any bytes: the file named as offered.
#include "output/printer/printer_definition.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    reset_printer_definition();
    printer_definition().file_name = fuzz::input_file("FUZZ.DEF", data, size);
    fuzz::script_keys("\r");
    load_printer_definition(true);
    return 0;
}
