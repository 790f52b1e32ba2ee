#include "console/prompts.h"
#include "console/screen.h"
#include "output/analyses/analyses.h"
#include "output/listing/listing.h"

namespace tv {
namespace {

// The multi-column listing of an analysis; it takes over here once it exists.
void multicolumn_listing(int) {
    show_message("This function is not available yet", kMsgNoBeep | kMsgNoWait);
}

}  // namespace

void choose_multicolumn_analysis() {
    write_prompt("\fD\tuplicate, \fU\tnique or not \fB\tacked up: ");
    switch (ask_key(-1)) {
        case 'D':
            multicolumn_listing(kDuplicateFiles);
            break;
        case 'U':
            multicolumn_listing(kUniqueFiles);
            break;
        case 'B':
            multicolumn_listing(kNotBackedUp);
            break;
        default:
            break;
    }
}

}  // namespace tv
