// The "Remove disks" loop.  Space reads the label the way indexing does: a
// changer drive takes its next image first, the drive is probed, and the label
// is read under the critical-error guard.
#include "indexing/remove_disks.h"

#include <cstring>
#include <string>

#include "catalog/maintenance.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/plain_text.h"
#include "indexing/walk/filedirx.h"
#include "platform/critical_error.h"
#include "platform/drives.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr int kNameWidth = 11;

void not_found(const char* name) {
    write_text("Volume ", kToScreen);
    write_plain(name);
    write_text("not found in database\n", kToScreen);
}

// Shows the image a changer drive takes in, as indexing does.
void insert_next_image(char letter) {
    if (!platform::is_changer(letter)) return;
    std::string image = platform::next_disk(letter);
    if (image.empty()) return;
    size_t slash = image.find_last_of('/');
    write_plain(image.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    newline(kToScreen);
}

void remove_by_label(char letter) {
    const Settings& s = settings();
    insert_next_image(letter);
    const std::string root = std::string(1, letter) + ":\\";
    if (drive_ready(root.c_str())) return;
    platform::install_guard();
    HeapBlock label = filedirx(s.drive_spec[kFirstIndexingDrive], ScanLabel, IndexMode::Normal);
    if (platform::critical_error_code() != 0) {
        DiskRecord unused;
        report_disk_error(kReportOnly, unused);
        return;
    }
    platform::remove_guard();
    if (!label) {
        write_text("No volume name found\n", kToScreen);
        return;
    }
    if (remove_disk(label.get(), "deleted", 0) != 0) not_found(label.get());
    fresh_line();
}

// False when the dialogue ends (an empty name or Esc).
bool remove_by_name(bool force_upper) {
    write_prompt("Enter name of volume to remove: ");
    char* text = getname(kNameWidth, force_upper ? 1 : 0, nullptr);
    if (!text) return false;
    char name[kNameWidth + 1];
    std::strncpy(name, text, kNameWidth);
    name[kNameWidth] = '\0';
    mem::release(text);
    pad_name(name, kNameWidth);
    if (remove_disk(name, "deleted", 0) != 0) not_found(name);
    fresh_line();
    return true;
}

}  // namespace

void remove_disks_dialogue() {
    if (require_disks()) return;
    const char letter = settings().drive_letter(kFirstIndexingDrive);
    const char drive[2] = {letter, '\0'};
    while (true) {
        write_strings(true, {"\nHit \fspace\t to read volume name from disk drive ", drive,
                             ", \fE\t to enter by\nhand (\f^E\t mixed case), or \fENTER\t to "
                             "return to main menu: "});
        int k = ask_key(-1);
        if (k == ' ') {
            remove_by_label(letter);
        } else if (k == 'E' || k == 5) {  // Ctrl-E: mixed case
            if (!remove_by_name(k == 'E')) return;
        } else {
            return;
        }
    }
}

}  // namespace tv
