// The multi-column command: the column count, the destination, the geometry and
// page buffer, the selection of the mode, then the entries poured into columns
// page by page.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/analyses/analyses.h"
#include "output/columns/multi_column.h"
#include "output/disk_selection.h"
#include "output/output.h"
#include "output/postscript.h"
#include "output/printer/printer_definition.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"
#include "platform/signals.h"

namespace tv {
namespace {

// Also keeps the default within two digits, which the four-byte buffer of ask_columns needs for
// "%-2d" and its terminator.
constexpr int kMaxColumns = 99;

const char* mode_name(int mode) {
    switch (mode) {
        case kDiskCovers:
            return "disk covers";
        case kColumnsNotBackedUp:
            return "files not backed up";
        case kColumnsDuplicates:
            return "duplicate files";
        case kColumnsUnique:
            return "unique files";
        default:
            return "multi-column listing";
    }
}

// The column count, the last one given as default; 0 on Esc.
int ask_columns(int mode) {
    // A reference to the stored default, so an accepted answer becomes the offer of the next run.
    int& dflt = column_count_default();
    write_strings(true, {"How many columns for ", mode_name(mode), ": "});
    char shown[4];
    std::snprintf(shown, sizeof shown, "%-2d", dflt);
    write_prompt(shown);
    write_spaces(-2, kToScreen);
    const long typed = read_number(dflt, 2);
    newline(kToScreen);
    // Tested before the default is updated, so Esc leaves the earlier count in place.
    if (command_aborted()) return 0;
    // A count below 1 has no columns to divide the line into: unreadable.
    if (!prompt_state().invalid_number && typed >= 1 && typed <= kMaxColumns)
        dflt = static_cast<int>(typed);
    // A refused answer falls back to the earlier default instead of asking again: 0 typed over a
    // default of 4 returns 4.
    return dflt;
}

// Keys whose change is offered one blank line as the default; a change of another key is offered
// none.
bool blank_line_key(uint16_t key) {
    return key == kKeyExtension || key == kKeyDiskName || key == kKeyDiskNumber ||
           key == kKeySubdirectory || key == kKeyCategory;
}

// The question is put only for a printed or filed listing that has a sort key and is not the
// not-backed-up mode. Otherwise the default from blank_line_key comes back unasked, so a screen
// listing sorted by extension still gets 1.
int ask_blank_lines(const ColumnRun& run, uint16_t key) {
    int lines = blank_line_key(key) ? 1 : 0;
    if (key != kNoKey && !run.screen && run.mode != kColumnsNotBackedUp) {
        write_prompt("How many blank lines do you want when first sort key changes? ");
        write_number(lines, 0, kToScreen);
        write_spaces(-1, kToScreen);
        lines = static_cast<int>(std::clamp<long>(read_number(lines, 2), 0, 99));
        newline(kToScreen);
    }
    return lines;
}

// Mode 4 leaves out a file that has a copy, as new or newer, on another disk:
// for every position, the first later position on another disk (or the end).
std::vector<int> next_on_other_disk() {
    const Catalog& c = catalog();
    // Filled with subset_count, the "no such position" value that skipped() tests for. The last
    // position keeps it.
    std::vector<int> next(static_cast<size_t>(c.subset_count) + 1, c.subset_count);
    // Runs backwards so that each position can reuse the answer of the one after it, in a single
    // pass. Disks 3, 3, 5, 5 give 2, 2, 4, 4, where 4 is the end. A list of fewer than two entries
    // skips the loop.
    for (int i = c.subset_count - 2; i >= 0; --i) {
        const uint32_t a = c.file_table[subset_index(c.subset[i])].disk_number();
        const uint32_t b = c.file_table[subset_index(c.subset[i + 1])].disk_number();
        next[static_cast<size_t>(i)] = a != b ? i + 1 : next[static_cast<size_t>(i) + 1];
    }
    return next;
}

// Looks at run.listing.current, so load_entry must have succeeded for this same position first;
// the order of the tests in pour() ensures that.
bool skipped(const ColumnRun& run, int position, const std::vector<int>& next_other) {
    const Catalog& c = catalog();
    const FileRecord& f = *run.listing.current.file;
    if (run.mode == kDiskCovers) return is_id_entry(f) && f.parent == 0;
    if (run.mode != kColumnsNotBackedUp) return false;
    // Only files of the backup disk are candidates here; the other disks' entries stay in the list
    // just to be compared against.
    if (f.disk_number() != selection_criteria().backup_disk || is_id_entry(f)) return true;
    // One entry is compared, the first later one on another disk, so a copy is noticed only where
    // the list order puts it there.
    const int j = next_other[static_cast<size_t>(position)];
    if (std::cmp_greater_equal(j, c.subset_count)) return false;
    const FileRecord& g = c.file_table[subset_index(c.subset[j])];
    // A tie counts as a copy: with equal names and dates, a time equal to the file's leaves the
    // file out, while an earlier time lets it print.
    return std::strcmp(g.name, f.name) == 0 && std::strcmp(g.ext, f.ext) == 0 &&
           (g.date > f.date || (g.date == f.date && g.time >= f.time));
}

// kAborted is kept apart from kFailed because end_output still closes the output normally after an
// abort, but drops it after a stream error.
enum class Outcome { kDone, kAborted, kFailed };

// Pours the SubsetList into columns and pages.
Outcome pour(ColumnRun& run, int blank_lines) {
    const Catalog& c = catalog();
    // The other modes get an empty vector, which is never indexed because skipped() returns before
    // reaching it.
    const std::vector<int> next_other =
        run.mode == kColumnsNotBackedUp ? next_on_other_disk() : std::vector<int>{};
    const int columns = run.geometry.columns;
    // column counts from 0; used is the number of lines already taken in that column, blank lines
    // included.
    int column = 0, used = 0;
    // retaken marks an entry that did not fit and is being tried again at the top of a fresh
    // column.
    bool page_open = false, first_of_page = true, retaken = false;
    int previous = -1;
    uint32_t cover_disk = 0;
    // A page printed inside the loop passes the full column count; the last page sets its own
    // after the loop. Clearing page_open makes the next entry write a new heading.
    auto print_page = [&] {
        run.columns_in_use = columns;
        const bool aborted = print_column_page(run);
        page_open = false;
        return aborted;
    };
    // The header has no increment on purpose: a continue without ++position takes the same entry
    // again, in a new column or on a new page.
    for (int position = 0; std::cmp_less(position, c.subset_count);) {
        if (!load_entry(run.listing, position) || skipped(run, position, next_other)) {
            ++position;
            continue;
        }
        const uint32_t index = run.listing.current.index;
        const uint32_t disk = run.listing.current.file->disk_number();
        // A page is opened only once an entry is known to print, so skipped entries at the end of
        // the list cannot leave a page with nothing but a heading.
        if (!page_open) {
            column_page_heading(run, disk);
            if (stream_error()) return Outcome::kFailed;
            page_open = true;
            first_of_page = true;
            column = used = 0;
            cover_disk = disk;
        }
        // The first entry of a page and a retaken one stand at the top of a column, where
        // separating blank lines would only waste rows.
        if (!first_of_page && !retaken && key_changed(previous, index)) {
            if (run.mode == kDiskCovers && disk != cover_disk) {
                if (print_page()) return Outcome::kAborted;
                if (stream_error()) return Outcome::kFailed;
                continue;  // the entry starts the next cover
            }
            // Stops at the foot of the column, so a gap is cut there and not carried into the next
            // column.
            for (int i = 0; i < blank_lines && used < run.rows(); ++i, ++used)
                run.page->add_empty_line();
        }
        // The entry is laid out in the entry buffer and copied when it fits.
        const int lines = format_entry(run.listing);
        // The rows below this page's headings (a cover's heading depends on its disk).
        const int rows = run.rows();
        // With 50 rows, a 3-line entry still fits after 47 used lines, but after 48 it moves on.
        if (used + lines > rows) {
            if (used > 0) {
                // It moves whole to the next column; the rest of this one stays empty.
                if (++column < columns) {
                    run.page->start_column();
                } else {
                    if (print_page()) return Outcome::kAborted;
                    if (stream_error()) return Outcome::kFailed;
                }
                // The retry starts with an empty column, so the entry is then either placed or
                // cut. This is what keeps the loop from repeating forever.
                used = 0;
                retaken = true;
                continue;
            }
            // Taller than an empty column: printed cut to the column.
            run.listing.entry.keep_lines(rows);
            // Marks the column full, so the next entry goes to a new one.
            used = rows;
        } else {
            used += lines;
        }
        run.page->add_entry(run.listing.entry.text, run.listing.entry.glyphs);
        // Holds a file-table index, not a list position, and is set only for printed entries;
        // skipped ones do not take part in the key comparison.
        previous = index;
        first_of_page = retaken = false;
        ++position;
    }
    if (page_open) {
        // column is zero-based, so a last page that ended in its second column reports 2.
        run.columns_in_use = column + 1;
        if (print_column_page(run)) return Outcome::kAborted;
    }
    return stream_error() ? Outcome::kFailed : Outcome::kDone;
}

// The selection, analysis and sort of the mode; 0 when there is something to print.
int select_for(ColumnRun& run) {
    SortSpec& keys = sort_spec();
    int result = 1;
    switch (run.mode) {
        case kDiskCovers:
            if (select_disks(false)) return 1;
            set_sort_keys(kCoverSortKeys);
            result = prompt_sort_keys(2);
            break;
        case kColumnListing:
            if (select_files(0)) return 1;
            result = prompt_sort_keys(0);
            break;
        case kColumnsNotBackedUp:
            result = find_unbacked();
            break;
        default:  // duplicates or unique files
            if (select_files(0)) return 1;
            // No result is taken from this call; a list left empty is caught by the count test
            // below.
            find_duplicates(run.mode);
            result = 0;
            break;
    }
    if (result != 0 || catalog().subset_count == 0) return 1;
    // Extra sort keys are dropped once the mode has run: three keys become two for covers and one
    // elsewhere. print_columns picks the blank-line key from what remains.
    keys.key_count = std::min<uint16_t>(keys.key_count, run.mode == kDiskCovers ? 2 : 1);
    return 0;
}

// After a stream error nothing more is sent. Otherwise the printer's closing bytes and the trailer
// must go out before detach_stream, whose failure is still reported.
void end_output(const ColumnRun& run, Outcome outcome) {
    if (outcome == Outcome::kFailed) {
        report_output_error();
        abandon_output();
        return;
    }
    if (run.screen) {
        wait_for_menu();
    } else {
        if (output_target().headers) send_bytes(printer_definition().deinit, false, false);
        write_trailer();
        if (!detach_stream()) report_output_error();
    }
    abandon_output();
}

}  // namespace

void print_columns(int mode) {
    if (mode < kDiskCovers || mode > kColumnsUnique) return;
    if (require_files()) return;
    if (load_printer_definition(false)) return;
    const int columns = ask_columns(mode);
    if (columns == 0) return;
    // From here on each early return must call abandon_output first; the returns above have no
    // output to give up.
    if (choose_output(false, false, false)) return;

    const PrinterDefinition& d = printer_definition();
    OutputTarget& t = output_target();
    ColumnRun run;
    run.mode = mode;
    run.screen = to_screen();
    run.dest = output_dest();
    int line_width = t.line_width;
    run.page_length = t.page_length;
    if (mode == kDiskCovers) {
        run.page_length = d.cover_length - 2;  // inside the frame's top and bottom
        t.left_margin = d.cover_margin;
        // With a cover 60 wide and a margin of 5, 51 characters are left for the columns.
        line_width = d.cover_width - d.cover_margin - 4;  // the frame's sides
    }
    run.geometry = column_geometry(line_width, columns);
    if (run.geometry.cw < kNarrowestColumn) {
        show_message("Columns too narrow", 0);
        abandon_output();
        return;
    }
    // At least one line, since a zero or negative page length would otherwise turn into an empty
    // or enormous size.
    const size_t page_lines = static_cast<size_t>(std::max(run.page_length, 1));
    // Three columns of 24 need 3 * 27 - 2 = 79 characters a line; 60 lines make 4740, and 512 more
    // per column bring it to 6276.
    const size_t capacity =
        static_cast<size_t>(columns * (run.geometry.cw + 3) - 2) * page_lines + columns * 512u;
    run.page = std::make_unique<PageBuffer>(capacity, columns);
    if (!run.page->ok()) {
        show_message("Not enough memory to format page", 0);
        abandon_output();
        return;
    }
    // Narrows the shared target to one column. It must follow the reading of the full width above,
    // from which the geometry was computed.
    t.line_width = static_cast<uint16_t>(run.geometry.cw);
    run.listing.mode = mode;
    run.listing.volume_column = mode != kDiskCovers && settings().show_volume != 0;

    set_options({1});
    selection_criteria().backup_mode = false;
    // Relies on the order of the mode values: the not-backed-up, duplicate and unique modes leave
    // .ID entries out.
    selection_criteria().exclude_id_entries = mode >= kColumnsNotBackedUp;
    if (select_for(run)) {
        abandon_output();
        return;
    }
    const SortSpec& keys = sort_spec();
    // Two keys can remain only for covers. With none left, kNoKey is passed on and no question is
    // asked.
    const uint16_t blank_key = keys.key_count > 1 ? keys.keys[1] : keys.keys[0];
    const int blank_lines = ask_blank_lines(run, keys.key_count ? blank_key : uint16_t{kNoKey});

    if (t.destination == 'P') ready_printer();
    if (t.headers && !run.screen)
        send_bytes(mode == kDiskCovers ? d.cover_init : d.columns_init, false, false);
    end_output(run, pour(run, blank_lines));
}

}  // namespace tv
