/*
 * Prompts for the database file name and decides whether a file name may be written to. The checks
 * before overwriting go from the name to the drive to the file, and the first that fails ends them
 * with 1.
 */
#include "console/file_prompts.h"

#include <cstring>

#include "console/disk_errors.h"
#include "console/file_window.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "platform/file.h"

namespace tv {

void ask_database_name(int direction) {
    write_strings(true, {"Enter/edit ", direction ? "output" : "input", " database file name"});
    if (program().is_tallyvol) write_prompt(", TAB popup,");
    write_strings(true, {" or ", "ESC", ":\n"});
    char name[kNameCapacity + 1] = {};
    // The buffer is zeroed and one byte longer than the copy, so a longer name is cut yet still
    // terminated.
    std::strncpy(name, program().database_name.c_str(), kNameCapacity);
    edit_file_name(name, program().is_tallyvol);
    program().database_name = name;
}

int blank_in_name(std::string& name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.find(' ') == std::string::npos) return 0;
    show_message("You don't really want a blank in the middle\nof the file name do you?",
                 kMsgNoBeep);
    return 1;
}

int confirm_overwrite(const char* name) {
    // Trailing blanks come off this copy; the caller's name keeps them.
    std::string trimmed = name ? name : "";
    if (blank_in_name(trimmed)) return 1;
    if (drive_ready(trimmed.c_str())) return 1;
    if (!platform::file_exists(trimmed)) return 0;
    write_strings(true, {"File ", trimmed.c_str(), " already exists, OK to overwrite it (Y/N)? "});
    return ask_yes_no(-1) == 1 ? 0 : 1;
}

}  // namespace tv
