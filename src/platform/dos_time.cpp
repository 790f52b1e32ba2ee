/*
 * Clamps host times and sizes to what DOS directory fields can hold; dos_stamp() settles the year
 * range before it packs, because the pack helpers mask nothing and an out-of-range part would
 * spill into its neighbour.
 */
#include "platform/dos_time.h"

namespace tv::platform {

namespace {
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

// 15 March 2000 gives (20 << 9) | (3 << 5) | 15 = 286Fh.
uint16_t pack_date(int year, int month, int day) {
    return static_cast<uint16_t>(((year - kFirstYear) << 9) | (month << 5) | day);
}
uint16_t pack_time(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}
}  // namespace

DosStamp dos_stamp(time_t when) {
    struct tm local {};
    DosStamp s;
    // A time localtime_r() cannot convert gets the earliest stamp too; s.time keeps its default 0.
    if (!localtime_r(&when, &local) || local.tm_year + 1900 < kFirstYear) {
        s.date = pack_date(kFirstYear, 1, 1);
        return s;
    }
    if (local.tm_year + 1900 > kLastYear) {
        s.date = pack_date(kLastYear, 12, 31);
        s.time = pack_time(23, 59, 58);
        return s;
    }
    // A leap second (tm_sec 60) still fits: 60 / 2 = 30 is within the 5-bit field.
    s.date = pack_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    s.time = pack_time(local.tm_hour, local.tm_min, local.tm_sec);
    return s;
}

uint32_t dos_size(int64_t size) {
    if (size < 0) return 0;
    if (size > int64_t{0xFFFFFFFF}) return 0xFFFFFFFF;
    return static_cast<uint32_t>(size);
}

}  // namespace tv::platform
