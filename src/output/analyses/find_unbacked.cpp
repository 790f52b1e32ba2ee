// The not-backed-up analysis: after sorting by name and extension with the
// checked disk's files first and the newest first, the first entry of another
// disk after a file of the checked disk is that file's newest copy elsewhere.
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "output/analyses/analyses.h"
#include "output/selection/selection.h"
#include "output/sorting/sort_spec.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr int kNameWidth = 11;

bool same_letters(const char* a, const char* b) {
    for (int i = 0; i < kNameWidth; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
        if (x == '\0') return true;
    }
    return true;
}

// The disk asked for, or -1 (Esc, an empty name, no such disk).
int ask_backup_disk() {
    write_prompt("Enter name (no wildcards) of disk to check for backups: ");
    char* text = getname(kNameWidth, 1, nullptr);
    if (!text) return -1;
    char name[kNameWidth + 1];
    std::strncpy(name, text, kNameWidth);
    name[kNameWidth] = '\0';
    mem::release(text);
    pad_name(name, kNameWidth);
    const Catalog& c = catalog();
    for (uint32_t d = 0; d < c.disk_count; ++d)
        if (same_letters(c.disk_table[d].name, name)) return d;
    show_message("Disk not found in database", 0);
    return -1;
}

// Whether G is a copy of F at least as new.
bool backed_up_by(const FileRecord& f, const FileRecord& g) {
    if (std::strcmp(f.name, g.name) != 0 || std::strcmp(f.ext, g.ext) != 0) return false;
    if (g.date != f.date) return g.date > f.date;
    return g.time >= f.time;
}

}  // namespace

int find_unbacked() {
    const int disk = ask_backup_disk();
    if (disk < 0) return 1;
    SelectionCriteria& s = selection_criteria();
    s.backup_disk = static_cast<uint32_t>(disk);
    s.backup_mode = true;
    if (select_files(0)) return 1;
    set_sort_keys(kBackupSortKeys);
    prompt_sort_keys(1);

    Catalog& c = catalog();
    const uint32_t n = c.subset_count;
    const uint32_t mark = c.file_count;
    auto on_backup_disk = [&](uint32_t p) {
        return file_at(subset_index(c.subset[p])).disk_number() == s.backup_disk;
    };
    // j is the first position after i whose file is on another disk; it only
    // moves forward, and slots from i + 1 on are not marked yet.
    uint32_t j = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const FileRecord& f = file_at(subset_index(c.subset[i]));
        bool keep = false;
        if (on_backup_disk(i) && f.name[0] != '\0') {
            if (j <= i) j = static_cast<uint32_t>(i + 1);
            while (j < n && on_backup_disk(j)) ++j;
            keep = j >= n || !backed_up_by(f, file_at(subset_index(c.subset[j])));
        }
        if (!keep) c.subset[i] = mark;
    }
    pack_subset();
    return 0;
}

}  // namespace tv
