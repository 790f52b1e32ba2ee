/*
 * Carries the catalogue's long names between memory and the section that LongNameReader and
 * LongNameWriter handle. Loading takes entries one at a time, finds the field each belongs to and
 * stores a copy there; saving walks the subdirectories, then the file records. The tables must
 * already hold the loaded records, since names are attached by index.
 */
#include "catalog/database_long_names.h"

#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/long_name_section.h"
#include "console/prompts.h"
#include "platform/memory.h"

namespace tv {
namespace {

void report(const char* what, const char* why, uint32_t loaded) {
    char text[200];
    std::snprintf(text, sizeof text, "%s (%s): %lu long names loaded, the rest lost", what, why,
                  static_cast<unsigned long>(loaded));
    show_message(text, 0);
}

// The slot a name goes to: the record's own field, or null when it has none (a
// merge's second Root entry, a table the set-up did not allocate).
char** slot_of(const LongNameEntry& e, const LongNameLoad& where) {
    Catalog& c = catalog();
    if (e.kind == LongNameKind::File) return &c.file_table[where.file_base + e.number].long_name;
    if (!c.subdir_long_paths) return nullptr;
    if (!where.merging) return &c.subdir_long_paths[where.subdir_base + e.number];
    if (e.number == 0) return nullptr;
    // The file's Root took number 0 but no place in the table: with subdir_base 5, entry 1 goes to
    // index 5.
    return &c.subdir_long_paths[where.subdir_base + e.number - 1];
}

}  // namespace

void load_long_names(platform::File& f, const LongNameLoad& where) {
    // slot_of() indexes the tables with no range check of its own, so entry numbers must stay
    // below these counts.
    LongNameReader in(f, where.subdirs, where.files);
    switch (in.start()) {
        case LongNameReader::Start::Absent:
            return;
        case LongNameReader::Start::Damaged:
            report("Long names not read", in.damage(), 0);
            return;
        case LongNameReader::Start::Present:
            break;
    }
    LongNameEntry e;
    uint32_t loaded = 0;
    while (true) {
        LongNameReader::Next next = in.next(e);
        if (next == LongNameReader::Next::End) return;
        if (next == LongNameReader::Next::Damaged) {
            report("Long names section damaged", in.damage(), loaded);
            return;
        }
        char** slot = slot_of(e, where);
        // A name without a slot is dropped and not counted as loaded.
        if (!slot) continue;
        char* copy = mem::copy_text(e.name.data(), e.name.size());
        if (!copy) {
            report("Out of memory in routine gettvl", "long names", loaded);
            return;
        }
        // The copy exists before the old text goes, so running out of memory leaves the field
        // intact; a repeated entry replaces the earlier one.
        mem::release(*slot);
        *slot = copy;
        ++loaded;
    }
}

bool save_long_names(platform::File& f) {
    const Catalog& c = catalog();
    LongNameWriter out(f);
    if (c.subdir_long_paths) {
        for (uint32_t i = 0; i < c.subdir_count; ++i) {
            const char* path = c.subdir_long_paths[i];
            // Null and empty names get no entry; the table index i serves as the entry's number.
            if (path && *path && !out.add(LongNameKind::Subdir, i, path, std::strlen(path)))
                return false;
        }
    }
    for (uint32_t i = 0; i < c.file_count; ++i) {
        const char* name = c.file_table[i].long_name;
        if (name && *name && !out.add(LongNameKind::File, i, name, std::strlen(name))) return false;
    }
    return out.finish();
}

}  // namespace tv
