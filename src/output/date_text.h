// Dates as the listings print them.
#pragma once

#include <cstdint>
#include <string>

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

// A disk's date indexed as labels and covers print it: "%2u-%.3s-%2u" in the
// style "01-Jan-87", otherwise "%u/%2u/%2u" in the style's order.
std::string date_indexed_text(uint16_t dos_date);

}  // namespace tv
