/*
 * Tells whether a directory is one of those the walk is currently inside.
 */
#include "indexing/walk/walk_guard.h"

namespace tv {

WalkGuard::Visit WalkGuard::visit(const std::string& dos_path) const {
    Visit v;
    v.known = platform::directory_identity(dos_path, v.id);
    return v;
}

bool WalkGuard::is_loop(const Visit& v) const {
    // Without an identity nothing can be compared, so the directory is entered.
    if (!v.known) return false;
    for (const Visit& level : inside_)
        if (level.known && level.id == v.id) return true;
    return false;
}

}  // namespace tv
