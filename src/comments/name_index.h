// The importer's name index: every file of the catalogue sorted by name and then
// extension (in the SubsetList), and for each first byte of a name the range of
// the names that start with it.
#pragma once

#include <cstdint>
#include <span>

namespace tv {

class NameIndex {
  public:
    // Sorts the SubsetList (showing "Sorting...") and finds the ranges.  The sort
    // keys in force become name and extension; previous_subset_valid is cleared.
    void build();
    // The file indices whose name and extension equal the given ones, in order.
    std::span<const uint16_t> find(const char* name, const char* ext) const;
    bool built() const { return built_; }

  private:
    uint32_t first_[256] = {};
    uint32_t end_[256] = {};
    bool built_ = false;
};

}  // namespace tv
