/*
 * Decodes SGR and X10 mouse reports into input events. Both entry points check the syntax and
 * reduce a report to button bits, a cell counted from 1 and a release flag, then hand these to
 * event_for, which alone picks the event. The two formats share the last cell, and a malformed
 * report leaves it untouched because parsing fails before event_for runs.
 */
#include "platform/terminal/mouse_reports.h"

namespace tv::platform {
namespace {

constexpr int kButtonBits = 0x03;
constexpr int kLeft = 0, kRight = 2, kX10Released = 3;
constexpr int kMotionBit = 0x20;
constexpr int kWheelBit = 0x40;
constexpr int kExtraButtonsBit = 0x80;
constexpr int kX10Offset = 32;
// Larger than any terminal; a longer number is not a report.
constexpr int kLargestField = 99999;

InputEvent of_kind(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// Reads a decimal field of at least one digit; false when there is none or it is
// too large.
bool read_field(std::string_view& s, int& value) {
    // The limit is tested after each digit, so value never passes 999999 and the int cannot
    // overflow.
    size_t i = 0;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        if (value > kLargestField) return false;
        ++i;
    }
    s.remove_prefix(i);
    return i > 0;
}

bool read_separator(std::string_view& s) {
    if (s.empty() || s.front() != ';') return false;
    s.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<InputEvent> MouseReports::sgr_report(std::string_view s) {
    if (s.empty() || s.front() != '<') return std::nullopt;
    s.remove_prefix(1);
    int button, x, y;
    if (!read_field(s, button) || !read_separator(s) || !read_field(s, x) || !read_separator(s) ||
        !read_field(s, y) || s.size() != 1) {
        return std::nullopt;
    }
    if (s.front() != 'M' && s.front() != 'm') return std::nullopt;
    return event_for(button, x, y, s.front() == 'm');
}

std::optional<InputEvent> MouseReports::x10_report(uint8_t b, uint8_t x, uint8_t y) {
    if (b < kX10Offset || x <= kX10Offset || y <= kX10Offset) return std::nullopt;
    const int button = b - kX10Offset;
    // Byte 35 is button 3, a release, but byte 67 is button 35, motion with no button held, so low
    // bits of 3 mean released only without the motion and wheel bits.
    const bool released =
        (button & (kMotionBit | kWheelBit)) == 0 && (button & kButtonBits) == kX10Released;
    return event_for(button, x - kX10Offset, y - kX10Offset, released);
}

std::optional<InputEvent> MouseReports::event_for(int button, int x, int y, bool released) {
    // The cell is stored before any filtering, so clicks and ignored reports move the reference
    // too. After a report at 10,5, motion to 12,4 gives dx 2 and dy -1; the first report has no
    // reference and gives 0,0.
    const int dx = last_x_ < 0 ? 0 : x - last_x_;
    const int dy = last_y_ < 0 ? 0 : y - last_y_;
    last_x_ = x;
    last_y_ = y;
    if (button & kExtraButtonsBit) return std::nullopt;
    // Button 64 has low bits 0, just as the left button does, so the wheel is tested first.
    if (button & kWheelBit) {
        if (released || (button & kMotionBit)) return std::nullopt;
        switch (button & kButtonBits) {
            case 0:
                return of_kind(InputEvent::WheelUp);
            case 1:
                return of_kind(InputEvent::WheelDown);
            default:
                return std::nullopt;  // sideways wheel
        }
    }
    if (button & kMotionBit) {
        if (dx == 0 && dy == 0) return std::nullopt;
        InputEvent e = of_kind(InputEvent::Motion);
        e.dx = dx;
        e.dy = dy;
        return e;
    }
    if (released) return std::nullopt;
    switch (button & kButtonBits) {
        case kLeft:
            return of_kind(InputEvent::LeftButton);
        case kRight:
            return of_kind(InputEvent::RightButton);
        default:
            return std::nullopt;  // middle button
    }
}

}  // namespace tv::platform
