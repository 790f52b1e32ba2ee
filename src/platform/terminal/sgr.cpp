/*
 * Turns a PC attribute byte into a terminal look, and writes the bytes that take the terminal from
 * one look to another. sgr_for_attribute() splits the byte into an SgrState; append_sgr_change()
 * builds a full and an incremental parameter list from such states and sends the shorter. Nothing
 * is kept between calls, so the caller must remember the state it last sent.
 */
#include "platform/terminal/sgr.h"

#include <vector>

namespace tv::platform {
namespace {

constexpr uint8_t kForegroundBits = 0x07;
constexpr uint8_t kBrightBit = 0x08;
constexpr int kBackgroundShift = 4;
constexpr uint8_t kBlinkBit = 0x80;
constexpr int kMdaUnderlineForeground = 1;
constexpr int kMdaReverseBackground = 7;

std::vector<int> full_parameters(const SgrState& s) {
    std::vector<int> p{0};
    if (s.foreground) p.push_back(s.foreground);
    if (s.background) p.push_back(s.background);
    if (s.bold) p.push_back(1);
    if (s.underline) p.push_back(4);
    if (s.blink) p.push_back(5);
    if (s.reverse) p.push_back(7);
    return p;
}

// Each field that differs gives one parameter, and a field going back to its default gives its off
// code, such as 39 or 22. Equal states would give an empty list, which a terminal reads as a
// reset; append_sgr_change() returns before that can happen.
std::vector<int> changed_parameters(const SgrState& from, const SgrState& to) {
    std::vector<int> p;
    if (from.foreground != to.foreground) p.push_back(to.foreground ? to.foreground : 39);
    if (from.background != to.background) p.push_back(to.background ? to.background : 49);
    if (from.bold != to.bold) p.push_back(to.bold ? 1 : 22);
    if (from.underline != to.underline) p.push_back(to.underline ? 4 : 24);
    if (from.blink != to.blink) p.push_back(to.blink ? 5 : 25);
    if (from.reverse != to.reverse) p.push_back(to.reverse ? 7 : 27);
    return p;
}

std::string sequence(const std::vector<int>& parameters) {
    std::string s = "\033[";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) s += ';';
        s += std::to_string(parameters[i]);
    }
    return s + 'm';
}

}  // namespace

int ansi_colour(int pc) {
    // Swaps bits 0 and 2 and keeps bit 1: 6 (110) becomes 3 (011).
    return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

SgrState sgr_for_attribute(uint8_t attribute, Palette palette) {
    const int foreground = attribute & kForegroundBits;
    const int background = (attribute >> kBackgroundShift) & 7;
    const bool bright = attribute & kBrightBit;
    SgrState s;
    if (palette == Palette::Colour) {
        s.foreground = (bright ? 90 : 30) + ansi_colour(foreground);
        s.background = 40 + ansi_colour(background);
        s.blink = attribute & kBlinkBit;
        return s;
    }
    if (!shows_character(attribute, palette)) return s;
    s.bold = bright;
    s.blink = attribute & kBlinkBit;
    s.underline = foreground == kMdaUnderlineForeground && background == 0;
    s.reverse = foreground == 0 && background == kMdaReverseBackground;
    return s;
}

bool shows_character(uint8_t attribute, Palette palette) {
    if (palette == Palette::Colour) return true;
    return (attribute & 0x77) != 0;
}

void append_sgr_change(std::string& out, const SgrState* from, const SgrState& to) {
    if (from != nullptr && *from == to) return;
    std::string full = sequence(full_parameters(to));
    if (from == nullptr) {
        out += full;
        return;
    }
    std::string changed = sequence(changed_parameters(*from, to));
    // When bold, underline and blink all go off, 22;24;25 loses to a plain 0; a tie goes to the
    // changes.
    out += changed.size() <= full.size() ? changed : full;
}

}  // namespace tv::platform
