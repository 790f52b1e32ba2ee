// Every program-wide state back to what a fresh run starts with, layer by layer,
// for tests and benchmarks.  The terminal in use is left as it is (the caller
// installs the one it wants first).
#pragma once

namespace tv {

void reset_all_state();

}  // namespace tv
