// The selection test of one file, and the filter that builds the SubsetList.
#include <cstring>

#include "catalog/catalog.h"
#include "core/glob_match.h"
#include "core/names.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "output/selection/selection.h"

namespace tv {
namespace {

// What the options look at, for file F: its container C (the archive of a
// member, else F), its disk name and the subdirectory path of C.  Damaged
// records that point outside the tables give missing texts.
struct Subject {
    uint32_t index;
    const FileRecord& file;
    const char* disk_name;
    const char* path;
    const FileRecord* container;
    const char* long_path;  // of the container's subdirectory; null when none
};

bool has_text(const char* t) {
    return t && *t;
}

// Byte comparison of a field against an entered text; a missing one counts as empty.
bool not_below(const char* field, const char* text) {
    return std::strcmp(field ? field : "", text ? text : "") >= 0;
}

// A name list entry fits the 8.3 name and extension, or, with long_names, the
// whole pattern as typed fits the name as the medium spells it.
bool spec_matches(const SpecEntry* list, const FileRecord& f, bool long_names) {
    for (const SpecEntry* e = list; e; e = e->next) {
        if (match_name(e->name, f.name) && match_name(e->ext, f.ext)) return true;
        if (long_names && f.long_name && e->whole[0] && !spec_deleted(*e) &&
            glob_match(e->whole, f.long_name))
            return true;
    }
    return false;
}

// With a pattern the text must match it; without one (an empty answer) the
// file must have no text at all.
bool text_selected(const char* pattern, const char* text) {
    if (!pattern) return !has_text(text);
    return has_text(text) && match_name(pattern, text);
}

bool is_archive_or_member(const FileRecord& f) {
    if (f.is_member()) return true;
    for (const ReaderRow& row : reader_table)
        if (match_name(row.pattern, f.ext)) return true;
    return false;
}

// The search strings look into the name, extension, comment and category, and
// into the long name and the long path where the record has them.
bool search_matches(const SearchString* list, const Subject& x) {
    const FileRecord& f = x.file;
    for (const SearchString* s = list; s; s = s->next)
        if (match_name(s->text, f.name) || match_name(s->text, f.ext) ||
            match_name(s->text, f.comment) || match_name(s->text, f.category) ||
            match_name(s->text, f.long_name) || match_name(s->text, x.long_path))
            return true;
    return false;
}

uint32_t disk_number(const Subject& x) {
    return static_cast<uint32_t>(disk_name_number(x.disk_name));
}

bool passes(int option, const Subject& x) {
    const SelectionCriteria& s = selection_criteria();
    const FileRecord& f = x.file;
    switch (option) {
        case 1:
            return spec_matches(s.spec_list, f, true);
        case -1:
            return !spec_matches(s.reject_spec_list, f, true);
        case 2:
            if (s.backup_mode && f.disk_number() != s.backup_disk) return true;
            return match_name(s.subdir_pattern, x.path);
        case -2:
            return !match_name(s.reject_subdir, x.path);
        case 3:
            return match_name(s.disk_pattern, x.disk_name);
        case -3:
            return !match_name(s.reject_disk, x.disk_name);
        case 4:
            return not_below(f.name, s.from_name);
        case -4:
            return !not_below(f.name, s.below_name);
        case 5:
            return not_below(f.ext, s.from_ext);
        case -5:
            return !not_below(f.ext, s.below_ext);
        case 6:
            return not_below(x.path, s.from_subdir);
        case -6:
            return !not_below(x.path, s.below_subdir);
        case 7:
            return not_below(x.disk_name, s.from_disk);
        case -7:
            return !not_below(x.disk_name, s.below_disk);
        case 8:
            return disk_number(x) >= static_cast<uint32_t>(s.from_disk_number);
        case -8:
            return disk_number(x) < static_cast<uint32_t>(s.below_disk_number);
        case 9:
            return text_selected(s.comment_pattern, f.comment);
        case -9:
            return !match_name(s.reject_comment, f.comment);
        case 10:
            return text_selected(s.category_pattern, f.category);
        case -10:
            return !match_name(s.reject_category, f.category);
        case 11:
            return s.earliest <= f.date && f.date <= s.latest;
        case 12:
            return s.min_size <= f.size && f.size <= s.max_size;
        case 13:
            return !spec_matches(settings().exceptions, f, false);
        case 14:
            return !f.is_member();
        case 15:
            return is_archive_or_member(f);
        case 16:
            return x.container && match_name(s.archive_name, x.container->name) &&
                   match_name(s.archive_ext, x.container->ext);
        case 17:
            return search_matches(s.search_list, x);
        default:
            return true;  // 0 and 18 have no test of their own
    }
}

bool starts_from_previous_subset() {
    const SelectionCriteria& s = selection_criteria();
    for (int i = 0; i < s.option_count; ++i)
        if (s.options[i] == 18) return true;
    return false;
}

}  // namespace

bool file_matches(uint32_t file_index) {
    const Catalog& c = catalog();
    if (file_index >= c.file_count) return false;
    const FileRecord& f = c.file_table[file_index];
    const DiskRecord* disk = disk_of(f);
    const FileRecord* container = container_of(file_index);
    Subject x{file_index,
              f,
              disk ? disk->name : nullptr,
              container ? subdir_path(container->parent) : nullptr,
              container,
              container ? subdir_long_path(container->parent) : nullptr};
    const SelectionCriteria& s = selection_criteria();
    for (int i = 0; i < s.option_count; ++i)
        if (!passes(s.options[i], x)) return false;
    return !(s.exclude_id_entries && is_id_entry(f));
}

void filter_subset() {
    Catalog& c = catalog();
    uint32_t base = c.subset_count;
    if (starts_from_previous_subset()) {
        for (uint32_t i = 0; i < base; ++i) c.subset[i] &= kSubsetIndexMask;
    } else {
        base = c.file_count;
        for (uint32_t i = 0; i < base; ++i) c.subset[i] = i;
    }
    uint32_t kept = 0;
    for (uint32_t i = 0; i < base; ++i)
        if (file_matches(c.subset[i])) c.subset[kept++] = c.subset[i];
    c.subset_count = kept;
}

}  // namespace tv
