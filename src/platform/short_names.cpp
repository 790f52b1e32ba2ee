#include "platform/short_names.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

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

namespace {

// The DOS names handed out so far: an open-addressing table of positions in the
// answer, so that a folder of a million entries costs four bytes a slot.
class TakenNames {
  public:
    TakenNames(const std::vector<ShortName>& dos, size_t count) : dos_(dos) {
        size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.assign(capacity, 0);
    }
    bool contains(std::string_view name) const { return slots_[find(name)] != 0; }
    // Enters the name at position i of the answer (already written there).
    void add(size_t i) { slots_[find(dos_[i].data())] = static_cast<uint32_t>(i + 1); }

  private:
    size_t find(std::string_view name) const {
        size_t mask = slots_.size() - 1;
        for (size_t at = std::hash<std::string_view>{}(name)&mask;; at = (at + 1) & mask) {
            uint32_t slot = slots_[at];
            if (slot == 0 || dos_[slot - 1].data() == name) return at;
        }
    }
    const std::vector<ShortName>& dos_;
    std::vector<uint32_t> slots_;
};

void set_name(ShortName& out, std::string_view name) {
    out.fill('\0');
    name.copy(out.data(), std::min(name.size(), out.size() - 1));
}

}  // namespace

void assign_short_names(size_t count, const std::function<std::string_view(size_t)>& name_at,
                        std::vector<ShortName>& dos) {
    dos.assign(count, ShortName{});
    TakenNames taken(dos, count);
    for (size_t i = 0; i < count; ++i) {
        std::string upper = upper_ascii(name_at(i));
        if (is_short_name(upper) && !taken.contains(upper)) {
            set_name(dos[i], upper);
            taken.add(i);
        }
    }

    // The lowest free tail for each name, widths from "~1" to "~999999".
    std::unordered_map<std::string, int> next_tail;
    for (size_t i = 0; i < count; ++i) {
        if (dos[i][0] != '\0') continue;
        Basis b = basis_of(name_at(i));
        int first = 1;
        for (size_t width = 2; dos[i][0] == '\0' && first <= kMaxTail; ++width, first *= 10) {
            int last = std::min(first * 10 - 1, kMaxTail);
            int& n = next_tail.try_emplace(collision_key(b, width), first).first->second;
            for (; n <= last; ++n) {
                std::string candidate = with_tail(b, width, n);
                if (!taken.contains(candidate)) {
                    set_name(dos[i], candidate);
                    taken.add(i);
                    break;
                }
            }
        }
    }
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_names) {
    std::vector<ShortName> dos;
    assign_short_names(
        sorted_names.size(), [&](size_t i) -> std::string_view { return sorted_names[i]; }, dos);
    std::vector<std::string> out;
    out.reserve(dos.size());
    for (const ShortName& d : dos) out.emplace_back(d.data());
    return out;
}

}  // namespace tv::platform
