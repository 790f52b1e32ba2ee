#include "platform/dos_pattern.h"

namespace tv::platform {
namespace {

constexpr size_t kBase = 8;
constexpr size_t kExt = 3;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Fills field[0, width) from text: characters up to width, '*' turning the rest of
// the field into '?', blanks after the end.  Characters beyond the width are
// ignored, as DOS ignores them.
void fill_field(char* field, size_t width, std::string_view text) {
    size_t i = 0;
    for (char c : text) {
        if (i == width) break;
        if (c == '*') {
            while (i < width) field[i++] = '?';
            break;
        }
        field[i++] = upper(c);
    }
    while (i < width) field[i++] = ' ';
}

// A DOS name split at its dot into the 8 + 3 form.
void name_template(std::string_view name, char* out) {
    size_t dot = name.find('.');
    fill_field(out, kBase, name.substr(0, dot));
    fill_field(out + kBase, kExt,
               dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
}

bool all_of(const char* field, size_t width, char c) {
    for (size_t i = 0; i < width; ++i)
        if (field[i] != c) return false;
    return true;
}

}  // namespace

DosPattern::DosPattern(std::string_view pattern)
    : empty_(pattern.empty()), is_dot_(pattern == "."), is_dot_dot_(pattern == "..") {
    size_t dot = pattern.find('.');
    fill_field(template_, kBase, pattern.substr(0, dot));
    fill_field(template_ + kBase, kExt,
               dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1));
    dot_names_ = all_of(template_, kBase, '?') &&
                 (all_of(template_ + kBase, kExt, '?') || all_of(template_ + kBase, kExt, ' '));
}

bool DosPattern::matches(std::string_view name) const {
    if (empty_ || name.empty()) return false;
    if (name == ".") return dot_names_ || is_dot_;
    if (name == "..") return dot_names_ || is_dot_dot_;
    char n[kBase + kExt];
    name_template(name, n);
    for (size_t i = 0; i < kBase + kExt; ++i)
        if (template_[i] != '?' && template_[i] != n[i]) return false;
    return true;
}

}  // namespace tv::platform
