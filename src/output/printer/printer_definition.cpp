/*
 * Ties each named field of the definition file to the PrinterDefinition member that receives it,
 * so that a reader can walk the rows in order instead of treating each field by itself.
 */
#include "output/printer/printer_definition.h"

namespace tv {

using P = PrinterDefinition;

// Each row sets just one of the two member pointers: the byte when the maximum is 1, the byte
// string when it is 50 or 70. Moving a row changes which value in the file lands in which member.
const PrinterField kPrinterFields[] = {
    {"printer 1,2,... init", 50, &P::columns_init, nullptr, false},
    {"printer label init", 50, &P::label_init, nullptr, false},
    {"printer cover init", 50, &P::cover_init, nullptr, false},
    {"printer deinit", 50, &P::deinit, nullptr, false},
    {"label margin", 1, nullptr, &P::label_margin, false},
    {"label columns", 1, nullptr, &P::label_columns, true},
    {"label width", 1, nullptr, &P::label_width, true},
    {"label separation", 1, nullptr, &P::label_separation, false},
    {"label length", 1, nullptr, &P::label_length, false},
    {"label printable length", 1, nullptr, &P::label_printable_length, true},
    {"cover margin", 1, nullptr, &P::cover_margin, false},
    {"cover width", 1, nullptr, &P::cover_width, false},
    {"cover length", 1, nullptr, &P::cover_length, false},
    {"cover page advance", 70, &P::cover_page_advance, nullptr, false},
    {"box side", 70, &P::box_side, nullptr, false},
    {"box top", 70, &P::box_top, nullptr, false},
    {"box upper left", 70, &P::box_upper_left, nullptr, false},
    {"box upper right", 70, &P::box_upper_right, nullptr, false},
    {"box lower left", 70, &P::box_lower_left, nullptr, false},
    {"box lower right", 70, &P::box_lower_right, nullptr, false},
};
// Computed here because the header declares the array without a size, so its users cannot take
// sizeof themselves.
const int kPrinterFieldCount = sizeof kPrinterFields / sizeof kPrinterFields[0];

}  // namespace tv
