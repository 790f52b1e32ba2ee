/*
 * Prompts for dates in the order the settings call for and packs each into 16 bits: years since
 * 1980, then month, then day, so later dates are larger numbers. Bad input repeats the question;
 * no input gives the caller's default.
 */
#include <algorithm>
#include <cstdio>

#include "console/list_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/records.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv {

uint16_t ask_date(const char* name, uint16_t default_value) {
    // "01-Jan-87" dates are typed like "dd/mm/yy".
    static const char* const kStyles[] = {"mm/dd/yy", "dd/mm/yy", "yy/mm/dd", "dd/mm/yy"};
    int style = std::min<int>(settings().date_style, 3);
    while (true) {
        write_strings(true, {"Enter ", name, " date (", kStyles[style], "): (no limit)"});
        write_spaces(-10, kToScreen);
        char* text = getname(10, 1, nullptr);
        if (!text) return default_value;
        int a = 0, b = 0, c = 0;
        int got = std::sscanf(text, "%d/%d/%d", &a, &b, &c);
        mem::release(text);
        if (got < 3) {
            write_prompt("\nInvalid date");
            newline(kToScreen);
            continue;
        }
        int month = style == 0 ? a : b;
        int day = style == 0 ? b : style == 2 ? c : a;
        int year = style == 2 ? a : c;
        // 87 stays 87 (1987), 5 becomes 105 (2005), and 1987 typed in full comes down to 87.
        if (year < 80) year += 100;
        if (year > 1900) year -= 1900;
        // The year field holds 1980 to 2107; an earlier year would wrap around.
        int offset = std::clamp(year - 80, 0, 127);
        // 15 January 1987 gives 7 << 9 | 1 << 5 | 15 = 3631.
        return static_cast<uint16_t>((offset << 9) | ((month & 0x0F) << 5) | (day & 31));
    }
}

void ask_date_range(uint16_t& earliest, uint16_t& latest) {
    earliest = ask_date("earliest", 0);
    // After an abort latest keeps its old value.
    if (command_aborted()) return;
    latest = ask_date("latest", 0xFFFF);
}

}  // namespace tv
