// The sort key prompt, and the sort of the SubsetList that follows it.
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/selection/number_list.h"
#include "output/sorting/sorting.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

// Columns shared by the fixed prefix and the editable text; the line buffer has one more byte for
// the terminator.
constexpr int kKeyLineWidth = 79;

constexpr const char* kKeyMenu =
    "\nAvailable sorting options (change sign for decreasing order):\n"
    "   1 - filename             7 - date and time\n"
    "   2 - extension            8 - category\n"
    "   3 - disk name            9 - comment\n"
    "   4 - disk name as number  10 - archive file name\n"
    "   5 - subdirectory         11 - archive file extension\n"
    "   6 - size\n";

// kRetry shows the prompt again, kAccepted goes on to the sort, and kCancelled leaves without
// sorting.
enum class Outcome { kAccepted, kRetry, kCancelled };

// The format must take exactly one long.
void alarm_message(const char* format, long value, bool wait) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    show_message(text, wait ? 0 : kMsgNoWait);
}

// Adds the typed keys after the first `fixed` ones and checks the whole list.
Outcome take_keys(const char* line, int fixed) {
    SortSpec& sort_keys = sort_spec();
    NumberList typed = split_number_list(line, kMaxSortKeys - fixed);
    if (typed.status == NumberListStatus::kTooMany) {
        show_message("Too many sort keys", kMsgNoWait);
        return Outcome::kRetry;
    }
    if (typed.status == NumberListStatus::kBadPiece) {
        char text[120];
        std::snprintf(text, sizeof text, "Error, bad sort option %s", typed.bad_piece.c_str());
        show_message(text, 0);
        return Outcome::kRetry;
    }
    // Drops anything after the prefix before the typed keys are added one by one.
    sort_keys.key_count = static_cast<uint16_t>(fixed);
    if (fixed + typed.count == 0) {
        // An empty list is stored as the single key 0, which prompt_sort_keys() takes as unsorted.
        set_sort_keys({0});
        return Outcome::kAccepted;
    }
    for (int i = 0; i < typed.count; ++i) {
        int32_t v = typed.values[i];
        // Widened before negating, because the smallest 32-bit value has no positive counterpart
        // in 32 bits.
        int64_t number = v < 0 ? -static_cast<int64_t>(v) : v;
        // The sign is already gone, so 1,-1 counts as a duplicate, and so does a typed key that is
        // in the fixed prefix. A retry may leave some keys stored; the next round resets the
        // count.
        for (int j = 0; j < sort_keys.key_count; ++j)
            if (sort_keys.keys[j] == number) {
                alarm_message("Duplicate sort option %ld", static_cast<long>(number), false);
                return Outcome::kRetry;
            }
        // Key 12 is refused here when typed, though a fixed prefix may contain it.
        if (number > kLastTypedKey) {
            alarm_message("Illegal sort option %ld", static_cast<long>(v), false);
            return Outcome::kRetry;
        }
        sort_keys.keys[sort_keys.key_count] = static_cast<uint16_t>(number);
        sort_keys.directions[sort_keys.key_count] = static_cast<int16_t>(v < 0 ? -1 : 1);
        ++sort_keys.key_count;
    }
    return Outcome::kAccepted;
}

// One round of the prompt: the menu, the fixed prefix and the edit.
Outcome ask_keys(char* line, int mode, int fixed, const uint16_t* fixed_keys) {
    SortSpec& sort_keys = sort_spec();
    write_prompt(kKeyMenu);
    write_strings(true, {"Enter/edit sort options separated by commas (none for unsorted) or ",
                         "ESC", ":\n"});
    int prefix = 0;
    for (int i = 0; i < fixed; ++i) {
        char text[16];
        prefix += std::snprintf(text, sizeof text, "%u,", fixed_keys[i]);
        write_prompt(text);
    }
    // With the prefix "1,2," four columns are taken and 75 remain. The terminator below cuts a
    // longer line to that room.
    int room = kKeyLineWidth - prefix > 1 ? kKeyLineWidth - prefix : 1;
    line[room] = '\0';
    // The prefix keys count again from scratch in every round, ascending.
    for (int i = 0; i < fixed; ++i) {
        sort_keys.keys[i] = fixed_keys[i];
        sort_keys.directions[i] = 1;
    }
    sort_keys.key_count = static_cast<uint16_t>(fixed);
    uint16_t k = edit_line(room, room, -1, -1, line, kEditMacros | kEditBeepStrange);
    if (k != key::kEnter) {
        // Leaving without Enter in mode 0 means unsorted. In mode 2 the fixed prefix stays in
        // force, and only the abort flag turns this into a cancel.
        if (mode == 0) set_sort_keys({0});
        return command_aborted() ? Outcome::kCancelled : Outcome::kAccepted;
    }
    return take_keys(line, fixed);
}

// Reorders the subset itself, so whatever reads it afterwards sees the new order.
void sort_subset() {
    Catalog& c = catalog();
    write_prompt("Sorting...");
    place_cursor();
    sort_indices(c.subset, c.subset_count, compare_files);
    newline(kToScreen);
}

}  // namespace

int prompt_sort_keys(int mode) {
    SortSpec& sort_keys = sort_spec();
    if (mode != 1) {
        char line[kKeyLineWidth + 1] = {};
        // The buffer is zeroed and one byte longer than the copy limit, so the text is always
        // terminated. It lives outside the loop, so each retry edits the same buffer.
        std::strncpy(line, settings().sort_keys, kKeyLineWidth);
        int fixed = mode == 2 ? sort_keys.key_count : 0;
        if (fixed > kMaxSortKeys) fixed = kMaxSortKeys;
        uint16_t fixed_keys[kMaxSortKeys] = {};
        // Copied because the rounds write to the shared key array.
        for (int i = 0; i < fixed; ++i) fixed_keys[i] = sort_keys.keys[i];
        while (true) {
            Outcome o = ask_keys(line, mode, fixed, fixed_keys);
            if (o == Outcome::kCancelled) return 1;
            if (o == Outcome::kAccepted) break;
        }
    }
    // Mode 1 comes straight here with the keys set beforehand.
    if (sort_keys.key_count > 0 && sort_keys.keys[0] != kNoKey) sort_subset();
    return 0;
}

}  // namespace tv
