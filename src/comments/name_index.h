// The importer's name index: every file of the catalogue sorted by name and then
// extension (in the SubsetList), and a hash table that finds the run of
// positions holding one name and extension at once.
#pragma once

#include <cstdint>
#include <span>

namespace tv {

class NameIndex {
  public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;
    ~NameIndex();

    // Sorts the SubsetList (showing "Sorting...") and builds the table.  The sort
    // keys in force become name and extension; previous_subset_valid is cleared.
    // False when memory ran out.
    bool build();
    // The file indices whose name and extension equal the given ones, in order.
    std::span<const uint32_t> find(const char* name, const char* ext) const;
    bool built() const { return keys_ != nullptr; }

  private:
    // A name and extension packed so that integer order is byte order, one per
    // SubsetList position: the look-ups compare these instead of the texts.
    // .ID entries come first, as the sort by name puts them.
    struct Key {
        uint64_t name;
        uint32_t ext;
        uint32_t rank;  // 0 for an .ID entry, 1 for any other record
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            if (rank != o.rank) return rank < o.rank;
            if (name != o.name) return name < o.name;
            return ext < o.ext;
        }
    };
    static Key key_of(const char* name, const char* ext, uint32_t rank = 1);
    // Sorts the SubsetList into the order of the sort keys name and extension.
    void sort_subset();
    static uint32_t hash(const Key& k);
    Key* keys_ = nullptr;
    uint32_t* slots_ = nullptr;  // 1 + the first position of a run; 0 for an empty slot
    uint32_t mask_ = 0;          // the table's size less one (a power of two)
};

}  // namespace tv
