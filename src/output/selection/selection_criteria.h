// The criteria of the file selection: the option list the user typed, the
// parameter of each option, and the flags other commands set before selecting.
// One SelectionCriteria for the whole run, reached through selection_criteria().
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/spec_list.h"

namespace tv {

constexpr int kMaxOptions = 30;
constexpr int kFirstOption = -10;  // the rejection options are -1 to -10
constexpr int kLastOption = 18;

// One universal search string: the typed text with a '*' in front, so that
// match_name() looks for it anywhere in a field.
struct SearchString {
    char* text = nullptr;
    SearchString* next = nullptr;
};

struct SelectionCriteria {
    // The options in the order typed; 0 means no criterion.  Kept as plain ints so
    // that a typed 65537 stays illegal instead of wrapping round to 1.
    int options[kMaxOptions] = {};
    int option_count = 0;
    bool used[kLastOption - kFirstOption + 1] = {};  // by option number + 10

    // Kept from one selection to the next.
    SpecEntry* spec_list = nullptr;         // option 1
    SpecEntry* reject_spec_list = nullptr;  // option -1
    SearchString* search_list = nullptr;    // option 17, replaced when answered

    // The parameters of one selection: heap texts freed whenever select_files returns.
    char* subdir_pattern = nullptr;    // 2
    char* disk_pattern = nullptr;      // 3
    char* comment_pattern = nullptr;   // 9
    char* category_pattern = nullptr;  // 10
    char* from_name = nullptr;         // 4
    char* from_ext = nullptr;          // 5
    char* from_subdir = nullptr;       // 6
    char* from_disk = nullptr;         // 7
    char* reject_subdir = nullptr;     // -2
    char* reject_disk = nullptr;       // -3
    char* reject_comment = nullptr;    // -9
    char* reject_category = nullptr;   // -10
    char* below_name = nullptr;        // -4
    char* below_ext = nullptr;         // -5
    char* below_subdir = nullptr;      // -6
    char* below_disk = nullptr;        // -7

    int32_t from_disk_number = 0;                    // 8
    int32_t below_disk_number = 0;                   // -8
    uint16_t earliest = 0, latest = 0xFFFF;          // 11
    uint32_t min_size = 0, max_size = 10000000;      // 12
    char archive_name[9] = {}, archive_ext[4] = {};  // 16

    // Set by the callers.
    bool backup_mode = false;  // option 2 applies only to backup_disk
    uint32_t backup_disk = 0;
    bool exclude_id_entries = false;  // .ID entries are never selected
};

SelectionCriteria& selection_criteria();
// Frees everything and starts again from the initial values.  For tests.
void reset_selection();
// Frees the per-selection texts and sets them to null.
void free_selection_texts();
// Stores a preset option list (the quick listings use 1 and 17).
void set_options(std::initializer_list<int> options);

void free_search_list(SearchString* list);

}  // namespace tv
