// The order of the settings in the configuration file.
//
//   "TVLCONfig\n"
//   3 bytes          drive letters: first and second indexing drive, labeling drive
//   26 lines         keyboard macros A-Z
//   44 bytes, 0      flags: 'N' 0, 'Y' 1, 'M' 2; the added flags after them
//   16 bytes, 0      archive and graphics extension switches, coded the same way
//   39 x ('V', word), 0   numbers and choices, 16-bit little-endian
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

// The flags, in file order.
extern const SettingField kFlagFields[kFlagCount];

// Flags added after the 44, in file order.  A reader that knows only the 44 skips
// them up to the section's zero byte.  Each is written only while it is on, so a
// configuration that leaves them off is the file of the 44 flags; a file without
// one therefore means off.
constexpr int kAddedFlagCount = 1;
extern const SettingField kAddedFlagFields[kAddedFlagCount];

// A number or choice of the file, in file order: its field (null for the reserved
// slots, which use reserved_numbers) and the largest value it may hold (for
// choices the last index); 0xFFFF means any value.
struct NumberField {
    SettingField field;
    uint16_t max;
    bool choice;
};
extern const NumberField kNumberFields[kNumberCount];

// The value slot of number i of the file.
uint16_t& number_slot(Settings& s, int i);

}  // namespace tv
