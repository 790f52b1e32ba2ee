#include "catalog/catalog_check.h"

#include <string>

#include "catalog/catalog.h"

namespace tv {
namespace {

std::string fault(const char* what, unsigned index) {
    return std::string(what) + " at " + std::to_string(index);
}

}  // namespace

std::string catalog_fault() {
    const Catalog& c = catalog();
    if (!c.file_table) return c.file_count || c.disk_count ? "counts without tables" : "";
    if (c.file_count > c.max_files || c.subdir_count > c.max_subdirs || c.disk_count > c.max_disks)
        return "a count above its table";
    if (c.subdir_count < 1) return "no Root entry";
    for (unsigned s = 1; s < c.subdir_count; ++s) {
        if (c.subdir_disks[s] >= c.disk_count) return fault("a subdirectory of no disk", s);
        if (s > 1 && c.subdir_disks[s] < c.subdir_disks[s - 1])
            return fault("subdirectories out of disk order", s);
        if (!c.subdir_paths[s]) return fault("a subdirectory without a path", s);
    }
    for (unsigned i = 0; i < c.file_count; ++i) {
        const FileRecord& r = c.file_table[i];
        uint32_t d = r.disk_number();
        if (d >= c.disk_count) return fault("a file of no disk", i);
        if (i > 0 && d < c.file_table[i - 1].disk_number())
            return fault("files out of disk order", i);
        if (r.is_member()) {
            if (r.parent >= i) return fault("a member before its archive", i);
            const FileRecord& archive = c.file_table[r.parent];
            if (archive.is_member() || archive.disk_number() != d)
                return fault("a member of no archive on its disk", i);
        } else if (r.parent != 0 && (r.parent >= c.subdir_count || c.subdir_disks[r.parent] != d)) {
            return fault("a file in a subdirectory of another disk", i);
        }
    }
    // Free slots hold no long name: the next record or subdirectory written
    // there would otherwise come with a name that is not its own.
    for (unsigned i = c.file_count; i < c.max_files; ++i)
        if (c.file_table[i].long_name) return fault("a long name in a free file slot", i);
    if (c.subdir_long_paths) {
        if (c.subdir_long_paths[0]) return fault("a long path of Root", 0);
        for (unsigned s = c.subdir_count; s < c.max_subdirs; ++s)
            if (c.subdir_long_paths[s]) return fault("a long path in a free subdirectory slot", s);
    }
    return "";
}

}  // namespace tv
