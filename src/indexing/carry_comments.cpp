#include "indexing/carry_comments.h"

#include <cstring>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "platform/memory.h"

namespace tv {
namespace {

// One of the extension texts of the archive-reader table, compared literally
// ("A??" is only the extension A??).
bool is_reader_extension(const char* ext) {
    for (const ReaderRow& row : reader_table)
        if (std::strcmp(row.pattern, ext) == 0) return true;
    return false;
}

bool same_extension(const char* a, const char* b, bool ignore_archive_ext) {
    if (std::strcmp(a, b) == 0) return true;
    return ignore_archive_ext && is_reader_extension(a) && is_reader_extension(b);
}

bool same_text(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

bool same_file(uint32_t old_index, uint32_t new_index, bool ignore_archive_ext) {
    const FileRecord& a = file_at(old_index);
    const FileRecord& b = file_at(new_index);
    if (std::strcmp(a.name, b.name) != 0 || !same_extension(a.ext, b.ext, ignore_archive_ext))
        return false;
    if (!same_text(container_path(old_index), container_path(new_index))) return false;
    if (a.is_member() && b.is_member()) {
        const FileRecord* archive_a = container_of(old_index);
        const FileRecord* archive_b = container_of(new_index);
        if (!archive_a || !archive_b || std::strcmp(archive_a->name, archive_b->name) != 0)
            return false;
        return ignore_archive_ext || std::strcmp(archive_a->ext, archive_b->ext) == 0;
    }
    if (a.is_member() != b.is_member()) return a.size == b.size && a.date == b.date;
    return true;
}

bool copy_texts(const FileRecord& from, FileRecord& to) {
    if (from.comment && !to.comment) {
        to.comment = mem::copy_text(from.comment);
        if (!to.comment) return false;
    }
    if (from.category) {
        char* copy = mem::copy_text(from.category);
        if (!copy) return false;
        mem::release(to.category);
        to.category = copy;
    }
    return true;
}

}  // namespace

bool carry_comments(uint32_t old_disk, uint32_t new_first) {
    Catalog& c = catalog();
    if (c.file_count == 0) return true;
    bool ignore = settings().ignore_archive_ext != 0;
    for (uint32_t i = first_file_of_disk(old_disk); i < new_first; ++i) {
        const FileRecord& old = c.file_table[i];
        if (old.disk_number() != old_disk) break;
        if (!old.comment && !old.category) continue;
        for (uint32_t j = new_first; j < c.file_count; ++j)
            if (same_file(i, j, ignore) && !copy_texts(old, c.file_table[j])) return false;
    }
    return true;
}

}  // namespace tv
