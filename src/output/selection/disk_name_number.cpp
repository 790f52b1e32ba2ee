#include <cstdint>

#include "output/selection/selection.h"

namespace tv {

int32_t disk_name_number(const char* name) {
    if (!name) return 0;
    const char* p = name;
    while (*p && (*p < '0' || *p > '9')) ++p;
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(n);
}

}  // namespace tv
