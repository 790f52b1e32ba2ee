// A disk whose name is in the catalogue already replaces the first disk of that
// name, after one of three questions when "Ask Before replacing" is on.
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/index_run.h"
#include "indexing/plain_text.h"
#include "indexing/walk/walk_state.h"

namespace tv {
namespace {

int find_disk(const char* name) {
    Catalog& c = catalog();
    for (uint32_t d = 0; d < c.disk_count; ++d)
        if (std::memcmp(c.disk_table[d].name, name, 11) == 0) return d;
    return -1;
}

// The question for a disk that would replace disk old: the volume date and time
// recorded in the old disk's .ID entry tell whether it is the same disk.
const char* replacement_question(uint32_t old) {
    Catalog& c = catalog();
    const WalkState& w = walk_state();
    if (c.file_count > 0 && w.volume_date != 0) {
        const FileRecord& first = c.file_table[first_file_of_disk(old)];
        // The search answers a record of another disk when the old one has none.
        if (first.disk_number() == old && is_id_entry(first) && first.date != 0) {
            if (first.date == w.volume_date && first.time == w.volume_time)
                return "This looks like a previously cataloged disk, re-index? ";
            return "This volume name is already in the database, but judging by the\nvolume "
                   "date, this appears to be a different disk, index anyway? ";
        }
    }
    return "This volume is already in the database (date not available), replace it? ";
}

}  // namespace

bool IndexRun::settle_old_disk() {
    Catalog& c = catalog();
    write_text("Volume name: ", kToScreen);
    write_plain(name_);
    newline(kToScreen);
    start_files_ = c.file_count;
    start_subdirs_ = c.subdir_count;
    old_disk_ = find_disk(name_);
    if (old_disk_ < 0 || !settings().ask_before_replacing) return true;
    write_prompt(replacement_question(static_cast<uint32_t>(old_disk_)));
    return ask_yes_no(1) == 1;
}

}  // namespace tv
