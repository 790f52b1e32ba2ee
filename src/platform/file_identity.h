// Whether two names lead to the same file: an output must never be one of the
// program's inputs (creating it would truncate the input before it is read).
#pragma once

#include <string_view>

namespace tv::platform {

// True when both names are the same existing file (same device and inode), or,
// for a file that does not exist yet, the same path once both are resolved
// (directories by their real path, the last component without regard to case).
bool same_file(std::string_view a, std::string_view b);

}  // namespace tv::platform
