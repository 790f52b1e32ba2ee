// "^D list directory": the files of one directory, or a whole disk's tree.
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/listing_lines.h"
#include "platform/drives.h"

namespace tv {

void list_directory_action() {
    char letter[2] = {settings().drive_letter(kFirstIndexingDrive), '\0'};
    write_strings(true,
                  {"Hit return for all files on disk ", letter, ", or enter path and file spec\n"});
    HeapBlock path(getname(60, 1, ""));
    if (!path && command_aborted()) return;
    if (path) {
        set_listing_lines(0);
        platform::restart_changers();  // the path is on a changer's first image
        if (drive_ready(path.get()) == 0) filedirx(path.get(), ScanFiles, IndexMode::Listing);
        path.reset();
    } else {
        diskadd(IndexMode::Listing);
    }
    wait_for_menu();
}

}  // namespace tv
