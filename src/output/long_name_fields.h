// The long names in the outputs: the name and the subdirectory path as the medium
// spells them, shown beside the 8.3 forms while "Show Long names" is on.
#pragma once

#include <cstdint>
#include <string>

#include "core/host_text.h"

namespace tv {

bool long_names_shown();

// The long path of the subdirectory that holds a file (an archive member: its
// archive); null when it is spelt as its 8.3 path, or for a damaged record.
const char* container_long_path(uint32_t file_index);

// The subdirectory path a listing shows for a file: the long path while long
// names are shown and there is one, else the 8.3 path, in code page 437.
std::string listed_path(uint32_t file_index);
// The same in the screen's form (core/host_text.h), every character kept.
ScreenText screen_path(uint32_t file_index);

// The two trailing export fields, as UTF-8: the name as the medium spells it
// (the 8.3 form when it has no other; empty for .ID entries) and the path.
std::string export_long_name(uint32_t file_index);
std::string export_long_path(uint32_t file_index);

}  // namespace tv
