// DOS short names for host directory entries, made the way VFAT makes them, so
// that the catalogue's 8.3 records can name any host file.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::platform {

// ASCII letters upper-cased; every other byte unchanged.
std::string upper_ascii(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// True for a valid 8.3 name in DOS form: 1-8 DOS characters, optionally a dot and
// 1-3 more, upper case only.
bool is_short_name(std::string_view name);

// The DOS names of one directory's entries.  sorted_names are the host names
// sorted bytewise; the answer gives, at the same index, the entry's DOS name:
//   - its upper-cased form when that is a valid 8.3 name not claimed by an earlier
//     entry;
//   - otherwise a basis of the name's first letters, a numeric tail and the first
//     three letters of its extension (LONGFI~1.TEX), the lowest free tail in the
//     entries' sorted order.
// Names that keep their own form claim them before any tail is handed out, so a
// generated name never takes a real one.  Every DOS name is unique, and the same
// set of host names always gets the same DOS names.  An entry that no tail can
// name (more than 999999 siblings on one basis) gets an empty name.
std::vector<std::string> assign_short_names(const std::vector<std::string>& sorted_names);

// A DOS name in place: at most 12 characters and a NUL; all NULs for none.
using ShortName = std::array<char, 13>;
// The same names for count host names given by position (name_at(i), bytewise
// sorted), into dos: a folder of a million names costs some 20 bytes each.
void assign_short_names(size_t count, const std::function<std::string_view(size_t)>& name_at,
                        std::vector<ShortName>& dos);

}  // namespace tv::platform
