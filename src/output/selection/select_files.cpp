// The selection dialogue: the option menu, the option list and its checks, the
// parameters, and the run of the filter with its report.
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/selection/number_list.h"
#include "output/selection/selection.h"
#include "output/selection/selection_prompts.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr int kOptionLineWidth = 79;

constexpr const char* kOptionMenu =
    "Available selection options (-1 through -10 are rejection options):\n"
    "   (-)1 - file names and extensions  (-)10 - category\n"
    "   (-)2 - subdirectory name             11 - date range\n"
    "   (-)3 - disk name                     12 - size range\n"
    "   (-)4 - files starting from           13 - exclude configured exceptions\n"
    "   (-)5 - extensions starting from      14 - exclude archive file members\n"
    "   (-)6 - subdirs starting from         15 - only archive files and members\n"
    "   (-)7 - disks starting from           16 - archives/members by archive name\n"
    "   (-)8 - disks numerically from        17 - name, comment or category\n"
    "   (-)9 - comment";

// How one step of the dialogue ended. kRetry means that the list was refused and its message
// already shown.
enum class Outcome { kAccepted, kRetry, kCancelled };

void bad_piece_message(const std::string& piece) {
    char text[160];
    // The piece comes from a line of at most 79 characters, so the whole message fits.
    std::snprintf(text, sizeof text, "Error, bad selection option %s\n", piece.c_str());
    show_message(text, kMsgNoWait);
}

void option_message(const char* format, int option) {
    char text[80];
    std::snprintf(text, sizeof text, format, option);
    show_message(text, kMsgNoWait);
}

// Shows the menu and edits the option list; stores the options.
Outcome enter_option_list(char* line) {
    SelectionCriteria& s = selection_criteria();
    write_prompt(kOptionMenu);
    if (catalog().previous_subset_valid)
        write_prompt("                       18 - select from previous subset");
    write_strings(true,
                  {"\nEnter/edit list of desired options (none for all files) or ", "ESC", ":\n"});
    // The line comes in already filled and is edited in place; the result is the key that ended
    // the editing.
    uint16_t k =
        edit_line(kOptionLineWidth, kOptionLineWidth, -1, -1, line, kEditMacros | kEditBeepStrange);
    // Leaving by any key but Enter discards the edited text. Unless the command was aborted, that
    // counts as choosing no restriction.
    if (k != key::kEnter) {
        set_options({0});
        return command_aborted() ? Outcome::kCancelled : Outcome::kAccepted;
    }
    NumberList list = split_number_list(line, kMaxOptions);
    if (list.status == NumberListStatus::kBadPiece) {
        bad_piece_message(list.bad_piece);
        return Outcome::kRetry;
    }
    if (list.status == NumberListStatus::kTooMany) {
        show_message("Too many selection options\n", kMsgNoWait);
        return Outcome::kRetry;
    }
    // An empty line, or one of separators only, becomes option 0, which passes every file.
    if (list.count == 0) {
        set_options({0});
        return Outcome::kAccepted;
    }
    // Stored as typed; range and duplicates are left to check_and_ask.
    s.option_count = list.count;
    for (int i = 0; i < list.count; ++i) s.options[i] = list.values[i];
    return Outcome::kAccepted;
}

// Checks each option in list order and asks for its parameter.
Outcome check_and_ask() {
    SelectionCriteria& s = selection_criteria();
    // Cleared on every pass, or the options of a refused list would count as duplicates in the
    // next one.
    std::memset(s.used, 0, sizeof s.used);
    for (int i = 0; i < s.option_count; ++i) {
        int o = s.options[i];
        // Comes before the used array is indexed. Option 18 is legal only while the last
        // selection's subset still stands.
        if (o < kFirstOption || o > kLastOption || (o == 18 && !catalog().previous_subset_valid)) {
            option_message("Illegal selection option %d\n", o);
            return Outcome::kRetry;
        }
        // Subtracting kFirstOption maps the negative options to indexes from 0 up. An option and
        // its rejection have separate slots, so "3,-3" is not a duplicate.
        if (s.used[o - kFirstOption]) {
            option_message("Duplicate selection option %d\n", o);
            return Outcome::kRetry;
        }
        s.used[o - kFirstOption] = true;
        // Asked while the list is still being checked, so "1,1" prompts for the names once and
        // then refuses the second 1. A refused list can therefore leave parameter texts behind.
        if (!ask_option_parameter(o)) return Outcome::kCancelled;
    }
    return Outcome::kAccepted;
}

// Everything up to the filter: 0 ready, 1 cancelled or refused.
int gather_criteria(int preset) {
    SelectionCriteria& s = selection_criteria();
    // Preset 1 takes the options already stored in the criteria, so there must be at least one.
    if (preset == 1 && s.option_count == 0) {
        say_what(0);
        return 1;
    }
    char line[kOptionLineWidth + 1];
    if (preset == 0) clear_screen();
    while (true) {
        if (preset == 0) {
            // Every entry, also after a refused list, starts from the setting.
            std::memset(line, 0, sizeof line);
            // At most 79 characters go into 80 zeroed bytes, so the line stays terminated even
            // when the setting is longer.
            std::strncpy(line, settings().selection_list, kOptionLineWidth);
            Outcome entered = enter_option_list(line);
            if (entered == Outcome::kCancelled) return 1;
            if (entered == Outcome::kRetry) continue;
        }
        Outcome checked = check_and_ask();
        if (checked == Outcome::kAccepted) return 0;
        // A preset list cannot be edited, so trying it again would refuse it forever.
        if (checked == Outcome::kCancelled || preset == 1) return 1;
        free_selection_texts();  // the list is edited and its parameters asked again
    }
}

// Returns 0 when files matched, else 1. Its outcome also decides whether the next dialogue offers
// option 18.
int run_filter() {
    Catalog& c = catalog();
    write_prompt("Selecting...");
    place_cursor();
    filter_subset();
    newline(kToScreen);
    if (c.subset_count == 0) {
        show_message("\nNo files match selection criteria", kMsgNoBeep | kMsgSameLine);
        // filter_subset has overwritten the old subset, so after an empty result there is nothing
        // left to select from.
        c.previous_subset_valid = false;
        return 1;
    }
    newline(kToScreen);
    char text[64];
    std::snprintf(text, sizeof text, "%u files match selection criteria\n", c.subset_count);
    write_prompt(text);
    c.previous_subset_valid = true;
    return 0;
}

}  // namespace

// Preset 0 shows the menu and lets the list be edited; preset 1 skips both. The result is 0 with
// the subset filled, or 1 when cancelled, refused or without a match.
int select_files(int preset) {
    int result = gather_criteria(preset);
    if (result == 0) result = run_filter();
    // Runs on every path, a cancel included, and only after the filter, since file_matches reads
    // these texts.
    free_selection_texts();
    return result;
}

}  // namespace tv
