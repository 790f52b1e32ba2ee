// DOS paths on mapped drives: "A:\\GAMES\\DOOM.ZIP" is drive A and the path
// "GAMES\\DOOM.ZIP" below its root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::platform {

struct DrivePath {
    char letter = 'A';  // upper case
    std::string path;   // below the root: '\\'-separated, no leading separator
};

// The drive and path of a name with a drive letter and colon; nullopt for a host
// path.  Every drive path is taken from the root: a drive has no current
// directory of its own here.
std::optional<DrivePath> split_drive_path(std::string_view name);

// A path below a drive's root in its plain form: '/' and '\\' both separate, empty
// and "." components go, and ".." removes the component before it but never
// climbs above the root, as on DOS.  So no name can reach outside its drive.
std::string clamp_to_root(std::string_view path);

}  // namespace tv::platform
