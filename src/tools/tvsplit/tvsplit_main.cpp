// TVSPLIT: splits a database file in two by disks.
#include "tools/tvsplit/tvsplit.h"

int main(int argc, char** argv) {
    return tv::tools::tool_main(tv::tools::kTvsplit, argc, argv, tv::tools::run_tvsplit);
}
