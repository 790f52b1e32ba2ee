/*
 * Fills a table of libarchive function pointers from the shared library and hands out that one
 * table, or the error text, to callers.
 */
#include "platform/archive_library.h"

#include "platform/shared_library.h"

namespace tv::platform {
namespace {

bool fill(ArchiveLibrary& table, std::string& error) {
    void* handle = open_shared_library(kArchiveSoname, error);
    bool ok = handle != nullptr;
// Because of the short circuit, nothing is looked up after the first failure, including a null
// handle.
#define TV_ARCHIVE_RESOLVE(name) ok = ok && resolve_function(handle, #name, table.name, error);
    TV_ARCHIVE_FUNCTIONS(TV_ARCHIVE_RESOLVE)
#undef TV_ARCHIVE_RESOLVE
    return ok;
}

LazyLibrary<ArchiveLibrary, fill>& library() {
    static LazyLibrary<ArchiveLibrary, fill> l;
    return l;
}

}  // namespace

const ArchiveLibrary* archive_library() {
    return library().table();
}

std::string archive_library_error() {
    return library().error();
}

}  // namespace tv::platform
