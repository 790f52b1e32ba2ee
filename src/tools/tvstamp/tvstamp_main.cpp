// TVSTAMP: adds .ID entries to a database file made without them.
#include "tools/tvstamp/tvstamp.h"

int main(int argc, char** argv) {
    return tv::tools::tool_main(tv::tools::kTvstamp, argc, argv, tv::tools::run_tvstamp);
}
