// From the names the program is given to host paths.  '/' and '\\' both separate
// directories; "~/" at the start is the home directory.  Each component is looked
// up in its directory: the exact name wins; then the entry whose DOS name it is;
// then an entry whose name differs only in letter case (the first in bytewise
// order).  A component that matches nothing is kept as given, and so are the ones
// after it, so a new file is created under the name as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::platform {

// "~/..." or "~\\..." with the home directory put in; other names unchanged.
std::string expand_home(std::string_view name);

// A host path (a name without a drive).  "." and ".." keep their host meaning.
// Empty for a name holding a NUL byte, which no host path can.
std::string resolve_host_path(std::string_view name);

// A DOS path below root (a directory drive's root): only entries in the DOS view
// (host_directory.h) are matched, and ".." stops at the root.  nullopt when a
// component names an entry that DOS does not see (a link to a directory, a
// device), as the path would leave the DOS view of the tree, and for a path
// holding a NUL byte.
std::optional<std::string> resolve_below_root(const std::string& root, std::string_view path);

}  // namespace tv::platform
