/*
 * Asks for a volume name, pads it with blanks and writes it to the disk, renaming a label that is
 * present and creating one otherwise. The menu action first shows the present label, then runs the
 * same dialogue.
 */
#include "indexing/label_disk.h"

#include <cstring>

#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/plain_text.h"
#include "indexing/walk/filedirx.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/memory.h"

namespace tv {

// The name is asked for before the drive is checked. Each failure returns null, and the smart
// pointers release the blocks held so far.
HeapBlock label_disk(const char* root) {
    write_prompt("\nEnter desired volume name: ");
    HeapBlock name(getname(11, 1, ""));
    if (!name) return nullptr;
    // getname gives exactly the characters typed; the label is padded to 11.
    HeapBlock padded(static_cast<char*>(mem::alloc(12)));
    // Twelve bytes hold the 11 characters and the closing NUL.
    if (!padded) {
        show_message("Out of memory in label_disk", 0);
        return nullptr;
    }
    std::memcpy(padded.get(), name.get(), std::strlen(name.get()) + 1);
    pad_name(padded.get(), 11);
    // Frees the typed block; from here on name is the padded copy, which is written, shown and
    // returned.
    name = std::move(padded);

    if (drive_ready(root)) return nullptr;
    HeapBlock present = filedirx(root, ScanLabel, IndexMode::Normal);
    int drive = platform::drive_of(root);
    if (present) {
        if (!platform::rename_volume_label(drive, present.get(), name.get())) {
            show_message("Unable to change volume name", 0);
            return nullptr;
        }
        write_text("Volume label changed to ", kToScreen);
        write_plain(name.get());
        newline(kToScreen);
        return name;
    }
    if (!platform::create_volume_label(drive, name.get())) {
        show_message("Unable to write volume name", 0);
        return nullptr;
    }
    write_text("New volume label ", kToScreen);
    write_plain(name.get());
    write_text(" written\n", kToScreen);
    return name;
}

void label_disk_action() {
    Settings& s = settings();
    screen_state().action_area_written = true;
    platform::restart_changers();  // a changer's first image is the one labelled
    // A nonzero answer means the drive is not ready.
    if (drive_ready(s.drive_spec[kLabelingDrive])) return;
    HeapBlock present = filedirx(s.drive_spec[kLabelingDrive], ScanLabel, IndexMode::Normal);
    if (present) {
        write_text("\nVolume name: ", kToScreen);
        write_plain(present.get());
    } else {
        write_text("\nDisk is not labeled", kToScreen);
    }
    // The returned name is not needed here and is released at once.
    label_disk(s.drive_root[kLabelingDrive]);
}

}  // namespace tv
