// What a directory is, as opposed to the path it was reached by: a tree walk
// keeps the identities of the directories it is inside, so a damaged disk whose
// subdirectory leads back to one of them cannot send it round for ever.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv::platform {

struct DirectoryId {
    uint64_t volume = 0;  // the device, or the drive letter of an image
    uint64_t node = 0;    // the inode, or the directory's first cluster

    bool operator==(const DirectoryId&) const = default;
};

// The identity of a directory named by a DOS path ("A:\\GAMES\\", a trailing
// separator allowed) or a host path.  false when the directory cannot be found or
// its identity cannot be told.
bool directory_identity(std::string_view dir, DirectoryId& out);

}  // namespace tv::platform
