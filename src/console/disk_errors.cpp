#include "console/disk_errors.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/host_reason.h"

namespace tv {
namespace {

const char* const kErrorNames[17] = {
    "",
    "Write protect",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "CRC",
    "Bad request",
    "Seek",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper (?\?\?)",
    "Write fault",
    "Read fault",
    "General failure",
    "Unknown",
    "Unknown",
    "Invalid disk change",
};

}  // namespace

const char* critical_error_name(int code) {
    if (code > 16) code = 15;
    if (code < 1) code = 14;
    return kErrorNames[code];
}

void report_invalid_drive(char letter, bool indexing) {
    char text[120];
    std::snprintf(
        text, sizeof text,
        indexing ? "Invalid indexing drive mode letter %c:" : "Invalid drive mode letter %c:",
        letter);
    show_message(text, kMsgNoWait);
    std::snprintf(text, sizeof text,
                  "Map it with --drive %c=PATH or TVLDRIVE_%c=PATH (a folder, an image, or a "
                  "pattern of images)",
                  letter, letter);
    show_message(text, kMsgNoBeep);
}

namespace {

// A changer pattern that matches nothing leaves the drive empty for good: the
// retry question alone would not tell why.
void report_empty_changer(char letter) {
    std::string text = "No file matches the changer pattern " + platform::drive_mapping(letter) +
                       " of drive " + letter + ":\n";
    show_message(text.c_str(), kMsgNoBeep | kMsgNoWait);
}

}  // namespace

int drive_ready(const char* path) {
    int drive = platform::drive_of(path ? path : "");
    char letter = drive ? static_cast<char>('A' + drive - 1) : ' ';
    // The indexing run calls this (to write a label) while it reads a disk under
    // the guard; the guard must stay for the rest of that disk.
    const bool keep_guard = platform::guard_installed();
    while (true) {
        platform::take_host_reason();  // only this drive's reason is shown
        platform::install_guard();
        platform::DiskSpace space;
        platform::SpaceAnswer answer = platform::disk_space(drive, space);
        if (!keep_guard) platform::remove_guard();
        if (platform::critical_error_code() != 0 || answer == platform::SpaceAnswer::Failed) {
            char text[80];
            std::snprintf(text, sizeof text,
                          "Error reading drive %c:, is disk properly inserted?\n", letter);
            // The host's reason, when it has one: a library the drive needs is missing.
            show_message_with_reason(text, platform::take_host_reason(), kMsgNoWait);
            if (platform::changer_matches_nothing(letter)) report_empty_changer(letter);
            write_prompt("Hit Y to retry, N to cancel operation: ");
            if (ask_yes_no(-1)) continue;
            return 1;
        }
        if (answer == platform::SpaceAnswer::InvalidDrive) {
            report_invalid_drive(letter, false);
            return 1;
        }
        return 0;
    }
}

void report_disk_error(int form, DiskRecord& disk) {
    platform::remove_guard();
    select_role(kRoleHighlight);
    write_text(critical_error_name(platform::critical_error_code()), kToScreen);
    write_text(" error reading disk.\n", kToScreen);
    if (form == kReportOnly) {
        show_message("", kMsgSameLine);
    } else {
        std::memcpy(disk.name, "Sick Disk  ", 12);
        write_text(
            "Volume name changed to \"Sick Disk\" in database.\nAny previous indexing of this disk "
            "has been preserved.\nSuggest reviewing and then deleting database entry for",
            kToScreen);
        show_message("volume \"Sick Disk\"", 0);
    }
    select_role(kRoleNormal);
}

}  // namespace tv
