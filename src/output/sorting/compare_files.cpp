// The order of files under the sort keys, with its special rules: .ID entries
// first, an archive right before its own members, and the disk under the backup
// check first.
#include <cstring>

#include "catalog/catalog.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"

namespace tv {
namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

template <typename T>
int compare_values(T a, T b) {
    return (a > b) - (a < b);
}

int compare_bytes(const char* a, const char* b) {
    return sign(std::strcmp(a ? a : "", b ? b : ""));
}

int upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

int compare_without_case(const char* a, const char* b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        int d = upper(*p) - upper(*q);
        if (d != 0 || !*p) return sign(d);
    }
}

bool has_text(const char* t) {
    return t && *t;
}

// One side of a comparison: the file and its container.
struct Side {
    uint32_t index;
    const FileRecord& file;
    const FileRecord* container;

    // Looked up only by the keys that compare it.
    const char* disk_name() const {
        const DiskRecord* d = disk_of(file);
        return d ? d->name : "";
    }
};

Side side(uint32_t entry) {
    uint32_t index = subset_index(entry);  // the page mark is not part of the index
    return {index, file_at(index), container_of(index)};
}

// Two files of one disk have the same disk name, and two containers in one
// subdirectory the same path: the texts need no comparing (most comparisons of a
// large sort are between such neighbours).
bool same_disk(const Side& a, const Side& b) {
    return a.file.disk_number() == b.file.disk_number();
}
bool same_subdirectory(const Side& a, const Side& b) {
    return a.container && b.container && a.container->parent == b.container->parent;
}

const char* container_name(const Side& s) {
    return s.container ? s.container->name : "";
}
const char* container_ext(const Side& s) {
    return s.container ? s.container->ext : "";
}

// Texts of keys 8 and 9: a file without the text is the smaller.
int compare_texts(const char* a, const char* b) {
    if (!has_text(a) || !has_text(b)) return compare_values(has_text(a), has_text(b));
    return compare_without_case(a, b);
}

int compare_on_key(uint16_t key, const Side& a, const Side& b) {
    switch (key) {
        case kKeyName:
            return compare_bytes(a.file.name, b.file.name);
        case kKeyExtension:
            return compare_bytes(a.file.ext, b.file.ext);
        case kKeyDiskName:
            if (same_disk(a, b)) return 0;
            return compare_bytes(a.disk_name(), b.disk_name());
        case kKeyDiskNumber:
            if (same_disk(a, b)) return 0;
            return compare_values(disk_name_number(a.disk_name()), disk_name_number(b.disk_name()));
        case kKeySubdirectory:
            if (same_subdirectory(a, b)) return 0;
            return compare_bytes(container_path(a.index), container_path(b.index));
        case kKeySize:
            return compare_values(a.file.size, b.file.size);
        case kKeyDateTime:
            if (a.file.date != b.file.date) return compare_values(a.file.date, b.file.date);
            return compare_values(a.file.time, b.file.time);
        case kKeyCategory:
            return compare_texts(a.file.category, b.file.category);
        case kKeyComment:
            return compare_texts(a.file.comment, b.file.comment);
        case kKeyArchiveName:
            return compare_bytes(container_name(a), container_name(b));
        case kKeyArchiveExtension:
            return compare_bytes(container_ext(a), container_ext(b));
        default:
            return 0;
    }
}

bool name_key(uint16_t key) {
    return key == kKeyName || key == kKeyExtension || key == kKeyArchiveName ||
           key == kKeyArchiveExtension;
}

bool member_of(const Side& member, const Side& archive) {
    return member.file.is_member() && member.file.parent == archive.index;
}

}  // namespace

int compare_files(const uint32_t* pa, const uint32_t* pb) {
    const SortSpec& sort_keys = sort_spec();
    const Side a = side(*pa), b = side(*pb);
    const uint32_t backup_disk = selection_criteria().backup_disk;
    int archive_keys_equal = 0;
    for (int i = 0; i < sort_keys.key_count && i < kMaxSortKeys; ++i) {
        uint16_t key = sort_keys.keys[i];
        int direction = sort_keys.directions[i] < 0 ? -1 : 1;
        if (name_key(key)) {
            bool a_id = is_id_entry(a.file), b_id = is_id_entry(b.file);
            if (a_id != b_id) return a_id ? -1 : 1;
            if (a_id) continue;
        }
        if ((key == kKeyName || key == kKeyExtension) && archive_keys_equal == 2) {
            archive_keys_equal = 3;
            if (member_of(b, a)) return -1;
            if (member_of(a, b)) return 1;
        }
        if (key == kKeyBackupDiskFirst) {
            bool a_backup = a.file.disk_number() == backup_disk;
            bool b_backup = b.file.disk_number() == backup_disk;
            if (a_backup) return b_backup ? 0 : -1;
            if (b_backup) return 1;
            continue;
        }
        int result = compare_on_key(key, a, b);
        if (result != 0) return direction * result;
        if (key == kKeyArchiveName || key == kKeyArchiveExtension) ++archive_keys_equal;
    }
    return 0;
}

bool key_changed(int previous, uint32_t current) {
    const SortSpec& sort_keys = sort_spec();
    if (previous < 0 || sort_keys.key_count == 0 || sort_keys.keys[0] == kNoKey) return false;
    uint32_t p = static_cast<uint32_t>(previous);
    return compare_files(&p, &current) != 0;
}

}  // namespace tv
