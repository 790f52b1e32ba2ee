// A companion program on any bytes as its input database, run to its end from a
// script: TVSPLIT (the first disk on the screen marked), TVMERGE (the input
// merged with itself) or TVSTAMP, chosen by TV_FUZZ_COMPANION.
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "platform/file.h"
#include "platform/script_input.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools/tvstamp/tvstamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    std::string in = fuzz::input_file("FUZZ.DIR", data, size);
    std::string out = fuzz::folder() + "/OUT.DIR", two = fuzz::folder() + "/TWO.DIR";
    platform::remove_file(out);
    platform::remove_file(two);
    std::string cnf = fuzz::folder() + "/NO.CNF";
    std::vector<std::string> args, lines;
    tools::ToolBody body;
#if TV_FUZZ_COMPANION == 1
    body = tools::run_tvsplit;
    args = {cnf, in, out, two};
    lines = {"", "", "", " W"};
#elif TV_FUZZ_COMPANION == 2
    body = tools::run_tvmerge;
    args = {cnf, in, in, out, "-", ""};
    lines = {"y"};  // the extended variant, when the counts ask for it
#else
    body = tools::run_tvstamp;
    args = {cnf, in};
    lines = {out, "y"};
#endif
    platform::set_script_input(platform::make_fixed_lines(lines));
    tools::ToolRun run;
    run.pause = false;
    body(args, run);
    platform::set_script_input(nullptr);
    return 0;
}
