#include "platform/archive_library.h"

#include "platform/shared_library.h"

namespace tv::platform {
namespace {

// A table once filled keeps its functions when a later load fails: the
// libraries are never unloaded, and what was opened through them stays usable.
struct Loaded {
    bool tried = false;
    unsigned generation = 0;
    bool ok = false;
    ArchiveLibrary table;
    std::string error;
};

Loaded& loaded() {
    static Loaded l;
    if (!l.tried || l.generation != shared_library_generation()) {
        l.tried = true;
        l.generation = shared_library_generation();
        l.error.clear();
        ArchiveLibrary table;
        void* handle = open_shared_library(kArchiveSoname, l.error);
        l.ok = handle != nullptr;
#define TV_ARCHIVE_RESOLVE(name) \
    l.ok = l.ok && resolve_function(handle, #name, table.name, l.error);
        TV_ARCHIVE_FUNCTIONS(TV_ARCHIVE_RESOLVE)
#undef TV_ARCHIVE_RESOLVE
        if (l.ok) l.table = table;
    }
    return l;
}

}  // namespace

const ArchiveLibrary* archive_library() {
    Loaded& l = loaded();
    return l.ok ? &l.table : nullptr;
}

std::string archive_library_error() {
    return loaded().error;
}

}  // namespace tv::platform
