// Where TVSTAMP inserts .ID entries while it copies the file records: one disk
// entry in front of the first record of a disk that has none, one subdirectory
// entry in front of the first file of a subdirectory that has none.  A record
// named DUMMY_EN.TRY, left by older versions for a disk catalogued without its
// files, becomes that disk's entry.
#pragma once

#include <cstdint>

#include "tools/common/record_stream.h"

namespace tv::tools {

class IdInsertion {
  public:
    // Looks at the next record (and may turn it into a disk entry): which entries
    // go in front of it.  For a member, the parent is moved down by the entries
    // inserted so far (its archive came earlier and moved as far).
    struct Before {
        bool disk_entry = false;
        bool subdir_entry = false;
    };
    Before next(StreamFile& r);

    uint32_t inserted() const { return inserted_; }
    // The highest member parent after the move (to tell whether it still fits).
    uint32_t highest_parent() const { return highest_parent_; }

    // An .ID entry: empty name, extension "ID", date, time and size 0.
    static StreamFile entry(uint32_t disk, uint32_t parent);

  private:
    bool have_disk_ = false;
    uint32_t disk_ = 0;
    bool have_subdir_ = false;
    uint32_t subdir_ = 0;
    uint32_t inserted_ = 0;
    uint32_t highest_parent_ = 0;
};

}  // namespace tv::tools
