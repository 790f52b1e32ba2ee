// Dates as the listings print them.
#pragma once

#include <cstdint>

namespace tv {

// The first three letters of a month's English name; "???" for a month outside
// 1 to 12 (a damaged record, the .ID entry of an unlabelled disk).
const char* month_abbreviation(int month);

// The day, month and two-digit year of a DOS date in the order of "Date style".
struct DateNumbers {
    int first, second, third;
};
DateNumbers date_numbers(uint16_t dos_date);
// The same order for a day, a month and a year already split.
DateNumbers date_numbers(int day, int month, int year);

}  // namespace tv
