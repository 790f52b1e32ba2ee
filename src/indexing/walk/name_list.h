// The names of a directory's subdirectories or of its files matching a pattern,
// as DOS find first / find next return them: the name-list answer of the
// directory reader, used by the file window.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Subdirectories (".." included, "." left out) of the directory of search_spec, or the
// files matching search_spec.  Hidden entries are listed only with "Index Hidden files".
std::vector<std::string> read_name_list(const std::string& search_spec, bool directories);

}  // namespace tv
