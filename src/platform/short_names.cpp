#include "platform/short_names.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tv::platform {
namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtLength = 3;
constexpr int kMaxTail = 999999;

// Characters a DOS name may hold besides letters and digits.
bool is_dos_char(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

bool all_dos_chars(std::string_view part) {
    for (unsigned char c : part)
        if (!is_dos_char(c)) return false;
    return true;
}

// The letters of a name part as a DOS name can hold them: upper case; blanks and
// dots dropped; any other character DOS does not allow (one UTF-8 sequence
// counting as one character) becomes '_'.
std::string dos_letters(std::string_view part, size_t limit) {
    std::string out;
    bool in_sequence = false;
    for (unsigned char c : part) {
        if (out.size() == limit) break;
        if (c >= 0x80) {
            bool continuation = (c & 0xC0) == 0x80;
            if (!(continuation && in_sequence)) out += '_';
            in_sequence = true;
            continue;
        }
        in_sequence = false;
        if (c == ' ' || c == '.') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        out += is_dos_char(c) ? static_cast<char>(c) : '_';
    }
    return out;
}

struct Basis {
    std::string base;  // up to 8 letters, cut further when the tail is added
    std::string ext;   // up to 3 letters
};

// Leading dots are dropped first (".profile" is PROFILE, not an extension); the
// extension is what follows the last remaining dot.
Basis basis_of(std::string_view name) {
    size_t start = name.find_first_not_of('.');
    if (start == std::string_view::npos) start = name.size();
    std::string_view rest = name.substr(start);
    size_t dot = rest.rfind('.');
    Basis b;
    if (dot == std::string_view::npos) {
        b.base = dos_letters(rest, kBaseLength);
    } else {
        b.base = dos_letters(rest.substr(0, dot), kBaseLength);
        b.ext = dos_letters(rest.substr(dot + 1), kExtLength);
    }
    if (b.base.empty()) b.base.push_back('_');
    return b;
}

// A generated name: the basis cut to make room for a tail of `width` characters
// ("~" and the digits of n), then the extension.
std::string with_tail(const Basis& b, size_t width, int n) {
    std::string name = b.base.substr(0, kBaseLength - width);
    name += '~';
    name += std::to_string(n);
    if (!b.ext.empty()) {
        name += '.';
        name += b.ext;
    }
    return name;
}

// Every basis whose first letters, tail width and extension are the same offers
// the same candidates for that width, so the lowest tail not yet known to be taken
// is kept per such key: each candidate is tried at most once per directory.
std::string collision_key(const Basis& b, size_t width) {
    std::string key = b.base.substr(0, kBaseLength - width);
    key += static_cast<char>('0' + width);
    key += '.';
    key += b.ext;
    return key;
}

}  // namespace

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool is_short_name(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > kBaseLength || !all_dos_chars(base)) return false;
    if (dot == std::string_view::npos) return true;
    std::string_view ext = name.substr(dot + 1);
    return !ext.empty() && ext.size() <= kExtLength && all_dos_chars(ext);
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_names) {
    std::vector<std::string> dos(sorted_names.size());
    std::unordered_set<std::string> taken;

    for (size_t i = 0; i < sorted_names.size(); ++i) {
        std::string upper = upper_ascii(sorted_names[i]);
        if (is_short_name(upper) && taken.insert(upper).second) dos[i] = std::move(upper);
    }

    // The lowest free tail for each name, widths from "~1" to "~999999".
    std::unordered_map<std::string, int> next_tail;
    for (size_t i = 0; i < sorted_names.size(); ++i) {
        if (!dos[i].empty()) continue;
        Basis b = basis_of(sorted_names[i]);
        int first = 1;
        for (size_t width = 2; dos[i].empty() && first <= kMaxTail; ++width, first *= 10) {
            int last = std::min(first * 10 - 1, kMaxTail);
            int& n = next_tail.try_emplace(collision_key(b, width), first).first->second;
            for (; n <= last; ++n) {
                std::string candidate = with_tail(b, width, n);
                if (taken.insert(candidate).second) {
                    dos[i] = std::move(candidate);
                    break;
                }
            }
        }
    }
    return dos;
}

}  // namespace tv::platform
