// File names as drive, directory, base name and extension, and the routines that
// build default names from parts of others.  Names are host paths or DOS paths on
// mapped drives: '/' and '\\' both separate directories and are kept as typed; a
// drive is taken only when the second character is ':'.  No part is cut: a whole
// host path fits.
#pragma once

#include <string>
#include <string_view>

namespace tv {

struct NameParts {
    std::string drive;  // "A:" or empty
    std::string dir;    // up to and including the last separator
    std::string base;   // up to the first '.' after the directory
    std::string ext;    // the rest, including the '.'
};

NameParts split_path(std::string_view name);
// Each part from the given name when it has it, else from the fallback.
std::string merge_name(std::string_view given, std::string_view fallback);
// merge_name of g over f, where g is the given name if present, else the fallback,
// else the default, and f is the fallback if present, else the given name, else the
// default; then that result merged over the default.  Empty strings count as absent.
std::string make_name(std::string_view given, std::string_view fallback, std::string_view dflt);

}  // namespace tv
