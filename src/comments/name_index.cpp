#include "comments/name_index.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"
#include "output/sort_spec.h"
#include "output/sorting.h"

namespace tv {
namespace {

int compare_name(const FileRecord& f, const char* name, const char* ext) {
    int c = std::strcmp(f.name, name);
    return c != 0 ? c : std::strcmp(f.ext, ext);
}

}  // namespace

void NameIndex::build() {
    Catalog& c = catalog();
    for (uint16_t i = 0; i < c.file_count; ++i) c.subset[i] = i;
    c.subset_count = c.file_count;
    c.previous_subset_valid = false;
    set_sort_keys(kImportSortKeys);
    prompt_sort_keys(1);
    std::fill(std::begin(first_), std::end(first_), 0);
    std::fill(std::begin(end_), std::end(end_), 0);
    // Walking backwards leaves each byte's first position in first_.
    for (uint32_t p = c.subset_count; p-- > 0;) {
        auto b = static_cast<unsigned char>(file_at(c.subset[p]).name[0]);
        if (end_[b] == 0) end_[b] = p + 1;
        first_[b] = p;
    }
    built_ = true;
}

std::span<const uint16_t> NameIndex::find(const char* name, const char* ext) const {
    const Catalog& c = catalog();
    auto b = static_cast<unsigned char>(name[0]);
    const uint16_t* begin = c.subset + first_[b];
    const uint16_t* end = c.subset + end_[b];
    auto below = [&](uint16_t i) { return compare_name(file_at(i), name, ext) < 0; };
    const uint16_t* from = std::partition_point(begin, end, below);
    const uint16_t* to = std::partition_point(
        from, end, [&](uint16_t i) { return compare_name(file_at(i), name, ext) == 0; });
    return {from, to};
}

}  // namespace tv
