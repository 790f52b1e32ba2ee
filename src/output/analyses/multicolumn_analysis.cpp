/*
 * Maps one key to one of three print_columns modes; a key other than D, U or B, Esc included,
 * reaches the default branch and nothing is printed.
 */
#include "console/prompts.h"
#include "console/screen.h"
#include "output/analyses/analyses.h"
#include "output/columns/multi_column.h"

namespace tv {

void choose_multicolumn_analysis() {
    write_prompt("\fD\tuplicate, \fU\tnique or not \fB\tacked up: ");
    switch (ask_key(-1)) {
        case 'D':
            print_columns(kColumnsDuplicates);
            break;
        case 'U':
            print_columns(kColumnsUnique);
            break;
        case 'B':
            print_columns(kColumnsNotBackedUp);
            break;
        default:
            break;
    }
}

}  // namespace tv
