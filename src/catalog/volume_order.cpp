/*
 * Puts disks in order for listing and purging. The sort option is one variable shared by the whole
 * program, and compare_volumes reads it on each call, so it must stay unchanged while a sort is
 * running. Equal disks fall back to the name, except in the purge order, which has its own chain
 * of ties.
 */
#include "catalog/volume_order.h"

#include <climits>
#include <cstring>

#include "catalog/catalog.h"

namespace tv {
namespace {

int option = kVolumeName;

int by_name(const DiskRecord& a, const DiskRecord& b) {
    return std::strncmp(a.name, b.name, 11);
}

template <typename T>
int later_first(T a, T b) {
    return a > b ? -1 : a < b ? 1 : 0;
}

}  // namespace

int volume_sort_option() {
    return option;
}
void set_volume_sort_option(int o) {
    option = o;
}
void reset_volume_sort_option() {
    option = kVolumeName;
}

long label_number(const char* name) {
    if (!name) return 0;
    const char* p = name;
    while (*p && (*p < '0' || *p > '9')) ++p;
    long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // At or below this bound n * 10 + 9 still fits in a long, so the next line can't overflow.
        if (n > (LONG_MAX - 9) / 10) return LONG_MAX;
        n = n * 10 + (*p - '0');
    }
    return n;
}

int compare_volumes(const uint32_t* ia, const uint32_t* ib) {
    const DiskRecord& a = disk_at(subset_index(*ia));
    const DiskRecord& b = disk_at(subset_index(*ib));
    int r = 0;
    switch (option) {
        case kFreeSpace:
            r = later_first(a.free_bytes, b.free_bytes);
            break;
        case kDateIndexed:
            // Dates as unsigned words: the newest first, also past 2043, where a
            // signed difference would turn the order round.
            r = later_first(a.date_indexed, b.date_indexed);
            break;
        case kLabelNumber:
            // The minus turns largest-first into smallest-first: 2 against 10 gives 1, negated to
            // -1, so DISK2 precedes DISK10.
            r = -later_first(label_number(a.name), label_number(b.name));
            break;
        case kPurgeOrder:
            r = by_name(a, b);
            if (r == 0) r = later_first(a.date_indexed, b.date_indexed);
            if (r == 0) r = later_first(a.files, b.files);
            if (r == 0) r = -later_first(subset_index(*ia), subset_index(*ib));
            return r;
        default:
            break;
    }
    return r != 0 ? r : by_name(a, b);
}

}  // namespace tv
