// The disk selection dialogue and the test of one disk against its criteria.
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/list_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/names.h"
#include "output/disk_selection.h"
#include "output/selection/number_list.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr int kMaxCriteria = 4;
constexpr int kOptionWidth = 19;
constexpr int kDiskNameWidth = 11;

// The one set of criteria, built on first use and shared by the dialogue, disk_rejected and
// disk_selection().
DiskSelection& state() {
    static DiskSelection s;
    return s;
}

// A message the user must see before the caller's screen comes back.
bool fail(const char* text) {
    show_message(text, 0);
    return false;
}

// A piece too long for the buffer is cut off by snprintf.
bool fail_with(const char* format, const char* piece) {
    char text[80];
    std::snprintf(text, sizeof text, format, piece);
    return fail(text);
}

// Reads the option list; false when cancelled or refused.
bool read_criteria(NumberList& list) {
    write_prompt(
        "\nAvailable selection options (* and ? wildcards allowed in names):\n"
        "   1 - disk name\n   2 - date indexed\n   3 - disk size\n");
    write_strings(
        true, {"Enter list of selection options, 0 or RETURN for all disks, or ", "ESC", ":\n"});
    char* text = getname(kOptionWidth, 1, nullptr);
    if (!text) {
        // getname gives null both for a cancel and for an empty answer; command_aborted tells them
        // apart.
        if (command_aborted()) return false;
        list.count = 1;  // RETURN alone: every disk
        list.values[0] = kAllDisks;
        return true;
    }
    list = split_number_list(text, kMaxCriteria);
    // Released before the checks because the list holds its own copy of a bad piece.
    mem::release(text);
    if (list.status == NumberListStatus::kBadPiece)
        return fail_with("Error, bad selection option %s", list.bad_piece.c_str());
    if (list.status == NumberListStatus::kTooMany) return fail("Too many selection options");
    // Reached when the answer holds nothing but blanks and commas.
    if (list.count == 0) return fail("What?");
    return true;
}

bool ask_name(DiskSelection& d) {
    write_prompt("Enter disk name: ");
    char* text = getname(kDiskNameWidth, 1, nullptr);
    if (!text) {
        // An empty answer leaves an empty pattern, which no disk name matches.
        d.pattern[0] = '\0';
        return !command_aborted();
    }
    // strncpy writes no terminator when the answer fills all 11 characters, so the next line sets
    // it; the pattern needs 12 bytes.
    std::strncpy(d.pattern, text, kDiskNameWidth);
    d.pattern[kDiskNameWidth] = '\0';
    mem::release(text);
    // Volume names are stored blank-padded, so a name typed in full must be padded too: "WORK"
    // gets seven blanks. A pattern with * keeps its typed length.
    if (!std::strchr(d.pattern, '*')) pad_name(d.pattern, kDiskNameWidth);
    return true;
}

// False both for ESC, which is silent, and for an unknown key, which gets a message first; either
// one ends the whole selection.
bool ask_size(DiskSelection& d) {
    write_prompt("\f3\t.5\", \f5\t.25\" or \fO\tther (3, 5, O): ");
    switch (ask_key(-1)) {
        case '3':
            d.size_class = kThreeInch;
            return true;
        case '5':
            d.size_class = kFiveInch;
            return true;
        case 'O':
            d.size_class = kOtherSize;
            return true;
        case key::kEsc:
            return false;
        default:
            return fail("Don't recognize that size");
    }
}

// Asks the value of each criterion in the order given; false when cancelled.
bool ask_values(const NumberList& list, DiskSelection& d) {
    for (int i = 0; i < list.count; ++i) {
        int32_t option = list.values[i];
        // Must come before the option is used as an index into chosen.
        if (option < kAllDisks || option > kDiskSizeCriterion) {
            char text[64];
            std::snprintf(text, sizeof text, "Illegal selection option %d",
                          static_cast<int>(option));
            return fail(text);
        }
        // Duplicates are not refused: "1,1" asks for the name twice and the second answer replaces
        // the first.
        d.chosen[option] = true;
        switch (option) {
            case kDiskNameCriterion:
                if (!ask_name(d)) return false;
                break;
            case kDateIndexedCriterion:
                ask_date_range(d.earliest, d.latest);
                // The date prompt's result is not looked at here; a cancel shows only through
                // command_aborted.
                if (command_aborted()) return false;
                break;
            case kDiskSizeCriterion:
                if (!ask_size(d)) return false;
                break;
            // "All disks" needs no value. disk_rejected does not test its flag, so "0,1" still
            // selects by name.
            default:
                break;
        }
    }
    return true;
}

}  // namespace

DiskSelection& disk_selection() {
    return state();
}

void reset_disk_selection() {
    state() = DiskSelection{};
}

// Sorts by total bytes alone. The ranges interleave: 360000 and 1200000 give kFiveInch, 720000 and
// 1400000 give kThreeInch, while 800000 and anything from 3000000 up give kOtherSize. The second
// test relies on the first having taken everything below 700000.
int disk_size_class(uint32_t t) {
    if (t < 700000 || (t >= 1100000 && t < 1300000)) return kFiveInch;
    if (t < 740000 || (t >= 1300000 && t < 3000000)) return kThreeInch;
    return kOtherSize;
}

// A disk must pass every chosen criterion; with none chosen, each disk in the table passes. The
// date limits are inclusive.
bool disk_rejected(uint32_t disk) {
    const Catalog& c = catalog();
    // Tested before the table is indexed, so a file record with a disk number outside the table is
    // rejected.
    if (disk >= c.disk_count) return true;
    const DiskRecord& r = c.disk_table[disk];
    const DiskSelection& d = state();
    if (d.chosen[kDiskNameCriterion] && !match_name(d.pattern, r.name)) return true;
    if (d.chosen[kDateIndexedCriterion] &&
        (r.date_indexed < d.earliest || r.date_indexed > d.latest))
        return true;
    if (d.chosen[kDiskSizeCriterion] && disk_size_class(r.total_bytes) != d.size_class) return true;
    return false;
}

// Fills the catalog's subset with the indexes of the files on matching disks. Returns 0 when there
// is at least one, and 1 when the dialogue was cancelled or refused or nothing matched. The subset
// array needs room for file_count entries.
int select_disks(bool only_id) {
    NumberList list;
    if (!read_criteria(list)) return 1;
    // The criteria take effect only once every value is in.
    DiskSelection chosen;
    if (!ask_values(list, chosen)) return 1;
    state() = chosen;

    write_prompt("Selecting...");
    Catalog& c = catalog();
    // The subset is about to be overwritten, so the file selection must not offer it as its
    // previous result (option 18).
    c.previous_subset_valid = false;
    uint32_t n = 0;
    for (uint32_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        // With only_id set, just the records with an empty name go on to the disk test.
        if (only_id && f.name[0] != '\0') continue;
        if (disk_rejected(f.disk_number())) continue;
        c.subset[n++] = i;
    }
    c.subset_count = n;
    newline(kToScreen);
    // The new criteria stay in force here and the subset is left empty.
    if (n == 0) {
        fail("No disks match selection criteria");
        return 1;
    }
    return 0;
}

}  // namespace tv
