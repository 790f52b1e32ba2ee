// PC key codes.  An ordinary character is its code 1-255 with a zero high byte;
// a key without a character is its PC scan code times 256.
#pragma once

#include <cstdint>

namespace tv::key {

constexpr uint16_t kBackspace = 8;
constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEsc = 27;
constexpr uint16_t kSpace = 32;

constexpr uint16_t ctrl(char letter) {
    return static_cast<uint16_t>(letter & 0x1F);
}

constexpr uint16_t kF1 = 0x3B00;
constexpr uint16_t kF2 = 0x3C00;
constexpr uint16_t kF3 = 0x3D00;
constexpr uint16_t kF4 = 0x3E00;
constexpr uint16_t kF5 = 0x3F00;
constexpr uint16_t kF6 = 0x4000;
constexpr uint16_t kF7 = 0x4100;
constexpr uint16_t kF8 = 0x4200;
constexpr uint16_t kF9 = 0x4300;
constexpr uint16_t kF10 = 0x4400;
constexpr uint16_t kShiftF1 = 0x5400;
constexpr uint16_t kAltF1 = 0x6800;
constexpr uint16_t kHome = 0x4700;
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kPgUp = 0x4900;
constexpr uint16_t kLeft = 0x4B00;
constexpr uint16_t kRight = 0x4D00;
constexpr uint16_t kEnd = 0x4F00;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kPgDn = 0x5100;
constexpr uint16_t kIns = 0x5200;
constexpr uint16_t kDel = 0x5300;
constexpr uint16_t kCtrlLeft = 0x7300;
constexpr uint16_t kCtrlRight = 0x7400;
constexpr uint16_t kCtrlEnd = 0x7500;

// The scan code of a letter key on the US layout (Alt+letter gives scan * 256).
constexpr uint8_t letter_scan_code(char letter) {
    constexpr uint8_t codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return (upper >= 'A' && upper <= 'Z') ? codes[upper - 'A'] : 0;
}
constexpr uint16_t alt(char letter) {
    return static_cast<uint16_t>(letter_scan_code(letter) << 8);
}

constexpr bool is_scan_key(uint16_t code) {
    return (code & 0xFF) == 0 && code != 0;
}

}  // namespace tv::key
