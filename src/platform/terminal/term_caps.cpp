/*
 * Guesses colour support from parts of the terminal's name; the first test that matches decides.
 */
#include "platform/terminal/term_caps.h"

namespace tv::platform {
namespace {
bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
bool ends_with(std::string_view s, std::string_view suffix) {
    // The size test comes first because substr() throws when the subtraction wraps round.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}
}  // namespace

bool term_has_colour(std::string_view term) {
    if (term.empty() || term == "dumb") return false;
    // Tested before the monochrome and vt rules, so vt100-color counts as a colour terminal.
    if (contains(term, "color") || contains(term, "256") || contains(term, "direct")) return true;
    if (contains(term, "mono") || ends_with(term, "-m")) return false;
    // The DEC VT family before the VT525 showed no colour.
    if (starts_with(term, "vt")) return false;
    return true;
}

}  // namespace tv::platform
