/*
 * Collects the names matching a spec, either files or directories, with hidden and system entries
 * if the settings ask for them.
 */
#include "indexing/name_list.h"

#include <cstring>

#include "app/settings.h"
#include "platform/dos_files.h"

namespace tv {

std::vector<std::string> read_name_list(const std::string& spec, bool directories) {
    std::vector<std::string> names;
    uint8_t hidden = settings().index_hidden ? (platform::kAttrHidden | platform::kAttrSystem) : 0;
    uint8_t attrs = static_cast<uint8_t>((directories ? platform::kAttrDirectory : 0) | hidden);
    platform::DirSearch search;
    platform::FoundEntry e;
    for (bool found = search.first(spec, attrs, e); found; found = search.next(e)) {
        bool is_dir = (e.attrib & platform::kAttrDirectory) != 0;
        // The directory attribute adds directories to the ordinary files found, so the unwanted
        // kind is dropped here.
        if (is_dir != directories) continue;
        if (std::strcmp(e.name, ".") == 0) continue;
        names.emplace_back(e.name);
    }
    return names;
}

}  // namespace tv
