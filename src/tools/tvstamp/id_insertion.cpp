/*
 * Decides, record by record in input order, where .ID entries are needed, by comparing each
 * record's disk and parent with the last ones seen and keeping a running count that shifts archive
 * links.
 */
#include "tools/tvstamp/id_insertion.h"

namespace tv::tools {

IdInsertion::Before IdInsertion::next(StreamFile& r) {
    Before b;
    uint32_t d = r.disk_number();
    if (!have_disk_ || d != disk_) {
        have_disk_ = true;
        disk_ = d;
        have_subdir_ = false;
        // Renaming first makes the record pass the empty-name test below, so no second disk entry
        // is added.
        if (r.name_is("DUMMY_EN", "TRY")) r.set_name("", "ID");
        if (!r.name_empty()) {
            b.disk_entry = true;
            ++inserted_;
        }
    }
    if (!r.is_member() && r.parent != 0 && (!have_subdir_ || r.parent != subdir_)) {
        have_subdir_ = true;
        subdir_ = r.parent;
        if (!r.name_empty()) {
            b.subdir_entry = true;
            ++inserted_;
        }
    }
    if (r.is_member()) {
        // With 3 entries inserted so far, a member whose parent is 10 now points to 13.
        r.parent += inserted_;
        if (r.parent > highest_parent_) highest_parent_ = r.parent;
    }
    return b;
}

StreamFile IdInsertion::entry(uint32_t disk, uint32_t parent) {
    StreamFile e;
    e.set_name("", "ID");
    e.disk = disk;
    e.parent = parent;
    return e;
}

}  // namespace tv::tools
