// TVMERGE: merges two database files into a third.
#include "tools/tvmerge/tvmerge.h"

int main(int argc, char** argv) {
    return tv::tools::tool_main(tv::tools::kTvmerge, argc, argv, tv::tools::run_tvmerge);
}
