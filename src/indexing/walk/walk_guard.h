// What keeps the walk of a damaged disk finite: the identities of the directories
// the walk is inside, so that a subdirectory leading back to one of them is
// noticed.  (The longest path the catalogue keeps bounds the depth as well.)
#pragma once

#include <string>
#include <vector>

#include "platform/dir_identity.h"

namespace tv {

class WalkGuard {
  public:
    struct Visit {
        bool known = false;  // some drives cannot tell a directory's identity
        platform::DirectoryId id;
    };
    // The directory at a DOS path ("A:\\GAMES\\DOOM"), and whether it is one the
    // walk is inside already.
    Visit visit(const std::string& dos_path) const;
    bool is_loop(const Visit& v) const;
    // Entering and leaving a directory (the walk's root first).
    void enter(const Visit& v) { inside_.push_back(v); }
    void leave() { inside_.pop_back(); }

  private:
    std::vector<Visit> inside_;
};

}  // namespace tv
