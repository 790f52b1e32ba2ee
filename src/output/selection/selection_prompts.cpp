/*
 * Asks for the parameter of one selection option and stores the answer in the shared criteria. A
 * switch on the option number picks the prompt and the field, and small helpers do the reading:
 * one each for patterns, spec lists, disk numbers, sizes, archive names and search strings. Esc is
 * noticed through command_aborted() after the input call, or through a null text, and comes back
 * as false. Fields stored before a cancel keep their new values, as nothing is rolled back here.
 */
#include "output/selection/selection_prompts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/list_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/names.h"
#include "output/selection/number_list.h"
#include "output/selection/selection.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr int kPathWidth = 60, kDiskWidth = 11, kTextWidth = 79;
// An archive name is 8 characters, a dot and 3 more, which makes 12.
constexpr int kNameWidth = 8, kExtWidth = 3, kNumberWidth = 11, kArchiveWidth = 12;
// Must agree with the initial max_size in SelectionCriteria and with the text shown for option 12.
constexpr uint32_t kDefaultMaxSize = 10000000;

// Stores a pattern in a per-selection text (the old one, from an earlier pass
// over the list, is released).  False when Esc cancelled the entry.
bool pattern(char*& field, const char* prompt, int width, bool is_disk_name = false) {
    mem::release(field);
    // The field owns the returned text. An empty answer leaves it null and still counts as
    // success, because only the abort flag makes this return false.
    field = enter_pattern(prompt, width, is_disk_name);
    return !command_aborted();
}

// A file-spec list, asked again while it comes back empty.
bool spec_list(SpecEntry*& list, const char* prompt) {
    do {
        write_prompt(prompt);
        // The list from an earlier selection is handed in and replaced by whatever comes back,
        // even on Esc, so the field never keeps a stale pointer.
        list = get_list(list, 0);
        if (command_aborted()) return false;
    } while (!list);
    return true;
}

// A disk number; an empty or unreadable one cancels the selection.
bool disk_number(int32_t& out, const char* prompt) {
    write_prompt(prompt);
    char* text = getname(kNumberWidth, 1, nullptr);
    if (!text) return false;
    NumberList n = split_number_list(text, 1);
    mem::release(text);
    // Exactly one number is accepted; otherwise out keeps its old value.
    if (n.count != 1) return false;
    out = n.values[0];
    return true;
}

// A size typed over its shown default; an empty or unreadable one keeps it.
bool size_limit(uint32_t& out, const char* prompt, const char* shown, uint32_t dflt) {
    write_prompt(prompt);
    write_prompt(shown);
    write_spaces(-static_cast<int>(std::strlen(shown)), kToScreen);
    long typed = read_number(static_cast<long>(dflt), 10);
    // Checked before out is written, so Esc leaves the earlier limit in place.
    if (command_aborted()) return false;
    out = static_cast<uint32_t>(std::clamp<long>(typed, 0, UINT32_MAX));
    return true;
}

bool archive_name() {
    SelectionCriteria& s = selection_criteria();
    write_prompt("Enter archive name: ");
    char* text = getname(kArchiveWidth, 1, nullptr);
    if (!text) return false;
    // The targets hold 8 and 3 characters plus a terminator.
    split_name_ext(text, s.archive_name, s.archive_ext);
    mem::release(text);
    return true;
}

// Replaces the kept search list only once a new one with at least one string exists, so Esc leaves
// the old list usable. A null list without the abort flag just repeats the prompt.
bool search_strings() {
    SelectionCriteria& s = selection_criteria();
    while (true) {
        write_prompt("Enter universal search strings (one per line, no * needed):\n");
        SearchString* list = get_zip();
        if (command_aborted()) return false;
        if (list) {
            free_search_list(s.search_list);
            s.search_list = list;
            return true;
        }
    }
}

}  // namespace

// A positive option and its negative twin fill separate fields, so both can be active in one
// selection, for example 3 to choose disks and -3 to reject some of them.
bool ask_option_parameter(int option) {
    SelectionCriteria& s = selection_criteria();
    switch (option) {
        case 1:
            return spec_list(s.spec_list, "Enter file selection specs (one per line):\n");
        case -1:
            return spec_list(s.reject_spec_list, "Enter file rejection specs (one per line):\n");
        case 2:
            if (s.backup_mode)
                write_prompt(
                    "Subdirectory selection will only be applied to disk being checked for "
                    "backups\n");
            return pattern(s.subdir_pattern,
                           "Enter subdirectory name (with leading \\): ", kPathWidth);
        case -2:
            return pattern(s.reject_subdir,
                           "Enter subdirectory rejection name (with leading \\): ", kPathWidth);
        case 3:
            // The last argument marks a disk name: DISK012 has 7 characters and gets 4 blanks to
            // reach the width of 11, while a name with '*' stays as typed.
            return pattern(s.disk_pattern, "Enter disk name: ", kDiskWidth, true);
        case -3:
            return pattern(s.reject_disk, "Enter disk rejection name: ", kDiskWidth, true);
        case 4:
            return pattern(s.from_name, "Enter initial file name: ", kNameWidth);
        case -4:
            return pattern(s.below_name, "Enter initial file name to reject: ", kNameWidth);
        case 5:
            return pattern(s.from_ext, "Enter initial file extension: ", kExtWidth);
        case -5:
            return pattern(s.below_ext, "Enter initial file extension to reject: ", kExtWidth);
        case 6:
            return pattern(s.from_subdir, "Enter initial subdirectory: ", kPathWidth);
        case -6:
            return pattern(s.below_subdir, "Enter initial subdirectory to reject: ", kPathWidth);
        case 7:
            return pattern(s.from_disk, "Enter initial disk name: ", kDiskWidth, true);
        case -7:
            return pattern(s.below_disk, "Enter initial disk name to reject: ", kDiskWidth, true);
        case 8:
            return disk_number(s.from_disk_number, "Enter initial disk number: ");
        case -8:
            return disk_number(s.below_disk_number, "Enter initial disk number to reject: ");
        case 9:
            // Return stores null here and the selection goes on, since pattern() fails only on
            // Esc.
            return pattern(s.comment_pattern,
                           "Enter comment (* matches any, return matches none): ", kTextWidth);
        case -9:
            return pattern(
                s.reject_comment,
                "Enter comment to reject (* matches any, return matches none): ", kTextWidth);
        case 10:
            return pattern(s.category_pattern,
                           "Enter category (* matches any, return matches none): ", kTextWidth);
        case -10:
            return pattern(
                s.reject_category,
                "Enter category to reject (* matches any, return matches none): ", kTextWidth);
        case 11:
            ask_date_range(s.earliest, s.latest);
            return !command_aborted();
        case 12:
            // Esc at the minimum skips the maximum. Esc at the maximum cancels too, but the new
            // minimum is already stored. The shown text and the numeric default of each call must
            // stay equal.
            return size_limit(s.min_size, "Enter minimum file size: ", "0", 0) &&
                   size_limit(s.max_size, "Enter maximum file size: ", "10000000", kDefaultMaxSize);
        case 13:
            // Options 13, 14, 15 and 18 take no parameter: they only tell the user what will
            // happen and cannot fail.
            write_prompt("Configured exceptions will be excluded\n");
            return true;
        case 14:
            write_prompt("Members of archive files will be excluded\n");
            return true;
        case 15:
            write_prompt("Only archive files and members will be included\n");
            return true;
        case 16:
            return archive_name();
        case 17:
            return search_strings();
        case 18:
            write_prompt("Selection starting from previous subset\n");
            return true;
        default:
            // Numbers without a case, such as -11, also end here and succeed, so this function
            // does no range check.
            return true;  // 0: no criterion
    }
}

}  // namespace tv
