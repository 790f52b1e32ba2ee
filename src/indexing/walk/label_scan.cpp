// The volume label through the label search of the drive.
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/plain_text.h"
#include "indexing/walk/clean_name.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/walk_state.h"
#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/memory.h"

namespace tv {

HeapBlock scan_label(const char* search_spec, IndexMode mode) {
    WalkState& w = walk_state();
    // Cleared first, so every early return leaves no date or time from a previous disk.
    w.volume_date = w.volume_time = 0;
    platform::VolumeLabel label;
    bool found =
        platform::read_volume_label(platform::drive_of(search_spec ? search_spec : ""), label);
    // A failed read must not be printed as a disk without a label.
    if (platform::critical_error_code() != 0 && platform::guard_installed()) return nullptr;
    if (mode == IndexMode::Listing) {
        if (found) {
            write_text("Volume label is ", kToScreen);
            write_plain(label.name);
            newline(kToScreen);
        } else {
            write_text("Volume is not labeled\n", kToScreen);
        }
        // Null is the normal answer here, not a sign of failure.
        return nullptr;
    }
    if (!found) return nullptr;
    HeapBlock answer(static_cast<char*>(mem::alloc(12)));
    if (!answer) {
        show_message("Out of memory in filedirx", 0);
        return nullptr;
    }
    // The label is copied as 11 bytes without a terminator, so the zeroed twelfth byte ends the
    // text for clean_name.
    std::memset(answer.get(), 0, 12);
    std::memcpy(answer.get(), label.name, 11);
    clean_name(answer.get());
    // Cleaning can cut the label short at a line end, so padding to 11 comes after it.
    pad_name(answer.get(), 11);
    w.volume_time = label.time;
    w.volume_date = label.date;
    return answer;
}

}  // namespace tv
