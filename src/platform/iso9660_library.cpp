#include "platform/iso9660_library.h"

#include "platform/shared_library.h"

namespace tv::platform {
namespace {

// A table once filled keeps its functions when a later load fails: the
// libraries are never unloaded, and what was opened through them stays usable.
struct Loaded {
    bool tried = false;
    unsigned generation = 0;
    bool ok = false;
    Iso9660Library table;
    std::string error;
};

Loaded& loaded() {
    static Loaded l;
    if (!l.tried || l.generation != shared_library_generation()) {
        l.tried = true;
        l.generation = shared_library_generation();
        l.error.clear();
        Iso9660Library table;
        void* cdio = open_shared_library(kCdioSoname, l.error);
        void* iso9660 = cdio ? open_shared_library(kIso9660Soname, l.error) : nullptr;
        l.ok = iso9660 != nullptr;
#define TV_RESOLVE_IN(handle, name) \
    l.ok = l.ok && resolve_function(handle, #name, table.name, l.error);
#define TV_RESOLVE_CDIO(name) TV_RESOLVE_IN(cdio, name)
#define TV_RESOLVE_ISO9660(name) TV_RESOLVE_IN(iso9660, name)
        TV_CDIO_FUNCTIONS(TV_RESOLVE_CDIO)
        TV_ISO9660_FUNCTIONS(TV_RESOLVE_ISO9660)
#undef TV_RESOLVE_ISO9660
#undef TV_RESOLVE_CDIO
#undef TV_RESOLVE_IN
        if (l.ok) l.table = table;
    }
    return l;
}

}  // namespace

const Iso9660Library* iso9660_library() {
    Loaded& l = loaded();
    return l.ok ? &l.table : nullptr;
}

std::string iso9660_library_error() {
    return loaded().error;
}

}  // namespace tv::platform
