/*
 * Sorts the catalogue's subset list by packed name and extension and lays an open-addressing hash
 * table over it, so that find() reaches a run of equal names without searching the records.
 * build() has to succeed before find() is called, because find() reads the table without testing
 * for it. The span find() returns points into the subset list itself, so the list must keep its
 * order as long as look-ups go on.
 */
#include "comments/name_index.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "output/sorting/sort_spec.h"
#include "platform/memory.h"

namespace tv {

NameIndex::~NameIndex() {
    mem::release(keys_);
    mem::release(slots_);
}

// The rank is left out, so an .ID entry and another record of the same name share a hash and only
// the key comparison tells them apart. The upper half of the product is taken because the low bits
// of the key reach it too.
uint32_t NameIndex::hash(const Key& k) {
    uint64_t h = (k.name ^ (static_cast<uint64_t>(k.ext) << 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(h >> 32);
}

// Bytes are packed from the top and padded with zeros: "AB" becomes 0x4142000000000000, so a
// shorter name sorts before a longer one that begins with it.
NameIndex::Key NameIndex::key_of(const char* name, const char* ext, uint32_t rank) {
    Key k{0, 0, rank};
    for (int i = 0; i < 8; ++i) {
        unsigned char b = name[i] ? static_cast<unsigned char>(name[i]) : 0;
        k.name = (k.name << 8) | b;
        if (!b) {
            k.name <<= 8 * (7 - i);
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        unsigned char b = ext[i] ? static_cast<unsigned char>(ext[i]) : 0;
        k.ext = (k.ext << 8) | b;
        if (!b) {
            k.ext <<= 8 * (2 - i);
            break;
        }
    }
    return k;
}

// The order compare_files gives with the keys name and extension (an .ID entry
// before any other record, the rest by name and then extension bytes, equal
// records in any order), reached by comparing packed keys instead of the
// records: the keys stand in keys_ by file index while the sort runs.
void NameIndex::sort_subset() {
    Catalog& c = catalog();
    for (uint32_t i = 0; i < c.file_count; ++i) {
        c.subset[i] = i;
        const FileRecord& f = file_at(i);
        keys_[i] = key_of(f.name, f.ext, is_id_entry(f) ? 0 : 1);
    }
    c.subset_count = c.file_count;
    c.previous_subset_valid = false;
    set_sort_keys(kImportSortKeys);
    write_prompt("Sorting...");
    place_cursor();
    std::sort(c.subset, c.subset + c.subset_count,
              [this](uint32_t a, uint32_t b) { return keys_[a] < keys_[b]; });
    newline(kToScreen);
}

bool NameIndex::build() {
    Catalog& c = catalog();
    mem::release(keys_);
    mem::release(slots_);
    // At least twice the file count keeps half the slots empty, so every probe ends: 100 files
    // give 256 slots.
    uint32_t size = 16;
    while (size < 2u * c.file_count) size *= 2;
    keys_ = static_cast<Key*>(mem::alloc(sizeof(Key) * (c.file_count + 1u)));
    slots_ = static_cast<uint32_t*>(mem::alloc(sizeof(uint32_t) * size));
    if (!keys_ || !slots_) {
        mem::release(keys_);
        mem::release(slots_);
        keys_ = nullptr;
        slots_ = nullptr;
        return false;
    }
    mask_ = size - 1;
    std::fill(slots_, slots_ + size, 0u);
    sort_subset();
    for (uint32_t p = 0; p < c.subset_count; ++p) {
        const FileRecord& f = file_at(c.subset[p]);
        // The sort left keys_ in file index order; here it is rewritten by position, which the
        // comparison with p - 1 and the run scan in find() rely on.
        keys_[p] = key_of(f.name, f.ext, is_id_entry(f) ? 0 : 1);
        if (p > 0 && keys_[p] == keys_[p - 1]) continue;  // the run is entered already
        uint32_t slot = hash(keys_[p]) & mask_;
        while (slots_[slot] != 0) slot = (slot + 1) & mask_;
        slots_[slot] = p + 1;
    }
    return true;
}

std::span<const uint32_t> NameIndex::find(const char* name, const char* ext) const {
    const Catalog& c = catalog();
    // The default rank of 1 means that .ID entries are never found.
    const Key key = key_of(name, ext);
    for (uint32_t slot = hash(key) & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
        uint32_t from = slots_[slot] - 1;
        if (keys_[from] != key) continue;
        uint32_t to = from;
        while (to < c.subset_count && keys_[to] == key) ++to;
        return {c.subset + from, c.subset + to};
    }
    return {};
}

}  // namespace tv
