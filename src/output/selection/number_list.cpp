/*
 * Cuts a typed line into pieces at blanks and commas and converts the number at the start of each.
 * Numbers read before an error stay in the list, so callers check the status before using them.
 */
#include "output/selection/number_list.h"

#include <algorithm>
#include <cstring>

namespace tv {
namespace {

bool is_separator(char c) {
    return c == ',' || c == ' ';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number a piece begins with; false when it does not begin with one.
bool leading_number(const char* p, const char* end, int32_t& out) {
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (p == end || !is_digit(*p)) return false;
    int64_t n = 0;
    // Clamping at each step keeps the 64-bit product small: 99999999999 ends as 2147483647, and
    // with a minus sign as -2147483647.
    for (; p < end && is_digit(*p); ++p) n = std::min<int64_t>(n * 10 + (*p - '0'), INT32_MAX);
    out = static_cast<int32_t>(negative ? -n : n);
    return true;
}

}  // namespace

NumberList split_number_list(const char* text, int limit) {
    NumberList list;
    // A caller's limit can never exceed the values array.
    limit = std::clamp(limit, 0, static_cast<int>(sizeof list.values / sizeof list.values[0]));
    const char* p = text ? text : "";
    while (true) {
        while (*p && is_separator(*p)) ++p;
        if (!*p) return list;
        const char* end = p;
        while (*end && !is_separator(*end)) ++end;
        // Tested before the piece is converted, so a surplus piece gives kTooMany even when it is
        // not a number.
        if (list.count == limit) {
            list.status = NumberListStatus::kTooMany;
            return list;
        }
        int32_t value = 0;
        if (!leading_number(p, end, value)) {
            list.status = NumberListStatus::kBadPiece;
            list.bad_piece.assign(p, end);
            return list;
        }
        list.values[list.count++] = value;
        p = end;
    }
}

}  // namespace tv
