/*
 * Loads libcdio and then libiso9660, and fills one shared table with their functions; the two
 * accessors hand out that table or the error text.
 */
#include "platform/iso9660_library.h"

#include "platform/shared_library.h"

namespace tv::platform {
namespace {

bool fill(Iso9660Library& table, std::string& error) {
    void* cdio = open_shared_library(kCdioSoname, error);
    void* iso9660 = cdio ? open_shared_library(kIso9660Soname, error) : nullptr;
    bool ok = iso9660 != nullptr;
// Once a step has failed, ok stops the later lookups, so the first error text is kept and one
// missing function fails the whole table.
#define TV_RESOLVE_IN(handle, name) ok = ok && resolve_function(handle, #name, table.name, error);
#define TV_RESOLVE_CDIO(name) TV_RESOLVE_IN(cdio, name)
#define TV_RESOLVE_ISO9660(name) TV_RESOLVE_IN(iso9660, name)
    TV_CDIO_FUNCTIONS(TV_RESOLVE_CDIO)
    TV_ISO9660_FUNCTIONS(TV_RESOLVE_ISO9660)
#undef TV_RESOLVE_ISO9660
#undef TV_RESOLVE_CDIO
#undef TV_RESOLVE_IN
    return ok;
}

LazyLibrary<Iso9660Library, fill>& library() {
    static LazyLibrary<Iso9660Library, fill> l;
    return l;
}

}  // namespace

const Iso9660Library* iso9660_library() {
    return library().table();
}

std::string iso9660_library_error() {
    return library().error();
}

}  // namespace tv::platform
