/*
 * Copies the heap name list of a names-only scan into strings that outlive it.
 */
#include "indexing/walk/name_list.h"

#include "indexing/walk/filedirx.h"

namespace tv {

std::vector<std::string> read_name_list(const std::string& search_spec, bool directories) {
    std::vector<std::string> names;
    HeapBlock list =
        filedirx(search_spec.c_str(), directories ? ScanDirs : ScanFiles, IndexMode::NamesOnly);
    // Lack of memory thus looks the same to the caller as no names.
    if (!list) return names;
    for (const char* n = list.get(); *n; n = next_name(n)) names.emplace_back(n);
    return names;
}

}  // namespace tv
