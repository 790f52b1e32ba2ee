/*
 * Turns dates into month names and into numbers ordered by the date_order setting; the DOS-date
 * overload splits the packed value and hands its parts to the other.
 */
#include "output/date_text.h"

#include "core/records.h"
#include "core/settings.h"

namespace tv {

const char* month_abbreviation(int month) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
}

DateNumbers date_numbers(int day, int month, int year) {
    const int parts[3] = {day, month, year % 100};
    const int* order = settings().date_order;
    // An order entry outside 0 to 2 gives 0 instead of reading beyond parts. Order 1, 0, 2 turns 5
    // March 1987 into 3, 5, 87.
    auto pick = [&](int i) { return order[i] >= 0 && order[i] < 3 ? parts[order[i]] : 0; };
    return {pick(0), pick(1), pick(2)};
}

DateNumbers date_numbers(uint16_t dos_date) {
    return date_numbers(date_day(dos_date), date_month(dos_date), date_year(dos_date));
}

}  // namespace tv
