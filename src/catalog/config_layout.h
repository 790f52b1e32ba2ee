// The order of the settings in the configuration file.
//
//   "TVLCONfig\n"
//   3 bytes          drive letters: first and second indexing drive, labeling drive
//   26 lines         keyboard macros A-Z
//   44 bytes, 0      flags: 'N' 0, 'Y' 1, 'M' 2; the added flags after them
//   16 bytes, 0      archive and graphics extension switches, coded the same way
//   39 x ('V', word), 0   numbers and choices, 16-bit little-endian; when a size
//                    limit exceeds a word, six more entries before the zero:
//                    disks, files, subdirectories, each as low word, high word
//   15 words         colours: 5 modes, 5 foregrounds, 5 backgrounds
//   line pairs       exception list: name, extension; an empty pair ends it
//   4 lines          auto-category string, indexing start, selection list, sort keys
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace tv {

constexpr const char* kConfigMagic = "TVLCONfig";
constexpr int kFlagCount = 44;
constexpr int kNumberCount = 39;

using SettingField = uint16_t Settings::*;
using LimitField = uint32_t Settings::*;

// The flags, in file order.
extern const SettingField kFlagFields[kFlagCount];

// Flags added after the 44, in file order.  A reader that knows only the 44 skips
// them up to the section's zero byte.  Each is written only while it is on, so a
// configuration that leaves them off is the file of the 44 flags; a file without
// one therefore means off.
constexpr int kAddedFlagCount = 1;
extern const SettingField kAddedFlagFields[kAddedFlagCount];

// A number or choice of the file, in file order: its field (null for the reserved
// slots, which use reserved_numbers, and for the size limits, which are 32-bit and
// named by limit) and the largest value it may hold (for choices the last index);
// 0xFFFF means any value.
struct NumberField {
    SettingField field;
    uint16_t max;
    bool choice;
    LimitField limit = nullptr;
};
extern const NumberField kNumberFields[kNumberCount];

// Number i as the file stores it, and set from the file.  A size limit beyond a
// word is stored as the largest limit the standard edition can allocate for every
// table, so that edition loads such a file with working limits; the full value
// follows in the wide entries.
uint16_t stored_number(const Settings& s, int i);
void set_stored_number(Settings& s, int i, uint16_t v);

// The size limits in the order of the wide entries after the 39 numbers: each is
// stored there as two words, low then high.
constexpr int kWideLimitCount = 3;
extern const LimitField kWideLimitFields[kWideLimitCount];
// The largest limit the standard edition allocates for every table.
constexpr uint16_t kStandardLimitCeiling = 16383;
// True when some limit needs the wide entries.
bool needs_wide_limits(const Settings& s);

}  // namespace tv
