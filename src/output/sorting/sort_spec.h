// The sort keys in force: up to 12 key numbers in priority order, each ascending
// or descending.  One SortSpec for the whole run, reached through sort_spec().
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tv {

constexpr int kMaxSortKeys = 12;

// Key numbers; 12 is internal and cannot be typed.
enum SortKey : uint16_t {
    kNoKey = 0,
    kKeyName = 1,
    kKeyExtension = 2,
    kKeyDiskName = 3,
    kKeyDiskNumber = 4,
    kKeySubdirectory = 5,
    kKeySize = 6,
    kKeyDateTime = 7,
    kKeyCategory = 8,
    kKeyComment = 9,
    kKeyArchiveName = 10,
    kKeyArchiveExtension = 11,
    kKeyBackupDiskFirst = 12,
};
constexpr int kLastTypedKey = 11;

struct SortSpec {
    uint16_t keys[kMaxSortKeys] = {};
    int16_t directions[kMaxSortKeys] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint16_t key_count = 0;
};

SortSpec& sort_spec();
void reset_sort_spec();
// Sets the keys from signed numbers: a minus sign means descending.
void set_sort_keys(std::initializer_list<int> keys);

// The preset key lists of the commands that sort by themselves.
constexpr std::initializer_list<int> kDuplicateSortKeys = {1, 2, 7, 6, 3, 5};
constexpr std::initializer_list<int> kBackupSortKeys = {1, 2, 12, -7};
constexpr std::initializer_list<int> kLabelSortKeys = {3, -6, 1, 2, 5};
constexpr std::initializer_list<int> kImportSortKeys = {1, 2};
constexpr std::initializer_list<int> kCoverSortKeys = {3};

}  // namespace tv
