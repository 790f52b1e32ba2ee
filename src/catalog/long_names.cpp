/*
 * Stores long names and long paths as owned copies, and only where they add something to the short
 * forms. Both setters first release the old copy, so a null pointer afterwards means that the
 * short form says it all or that memory ran out; the return value tells which.
 */
#include "catalog/long_names.h"

#include <cstring>

#include "catalog/catalog.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Whether name (len bytes) is exactly the record's "NAME.EXT" or "NAME".
bool spells_short_name(const FileRecord& r, const char* name, size_t len) {
    const size_t base = strnlen(r.name, sizeof r.name);
    const size_t ext = strnlen(r.ext, sizeof r.ext);
    // README and TXT give 6 + 1 + 3 = 10; the dot counts only with an extension.
    const size_t short_len = base + (ext ? 1 + ext : 0);
    if (len != short_len || std::memcmp(name, r.name, base) != 0) return false;
    return ext == 0 || (name[base] == '.' && std::memcmp(name + base + 1, r.ext, ext) == 0);
}

}  // namespace

bool set_long_name(FileRecord& record, const char* name, size_t len) {
    // The old copy goes first, so name must not point into it.
    mem::release(record.long_name);
    record.long_name = nullptr;
    if (!name) return true;
    len = strnlen(name, len);
    if (len == 0 || spells_short_name(record, name, len)) return true;
    record.long_name = mem::copy_text(name, len);
    return record.long_name != nullptr;
}

bool set_subdir_long_path(uint32_t index, const char* path) {
    Catalog& c = catalog();
    // Having no slot for the index counts as success.
    if (!c.subdir_long_paths || index >= c.max_subdirs) return true;
    char*& slot = c.subdir_long_paths[index];
    mem::release(slot);
    slot = nullptr;
    const char* short_path = c.subdir_paths ? c.subdir_paths[index] : nullptr;
    if (!path || !*path || (short_path && std::strcmp(path, short_path) == 0)) return true;
    slot = mem::copy_text(path);
    return slot != nullptr;
}

}  // namespace tv
