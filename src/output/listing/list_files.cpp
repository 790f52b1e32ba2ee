// The listing commands: selection, sort, destination, then one entry per
// SubsetList entry with page breaks, the screen pager and the keyboard polled.
#include <algorithm>
#include <string_view>
#include <utility>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/analyses/analyses.h"
#include "output/export_record.h"
#include "output/listing/listing.h"
#include "output/output.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"
#include "platform/signals.h"

namespace tv {
namespace {

// Runs a listing command from picking the records to the last line sent out. list_files() fills
// the catalog's subset and settles the output target, then hands over to a Listing, which walks
// the subset by position. print_entry() loads an entry into the shared ListingState, formats it,
// and only then decides from the line count whether it still fits on the page. Its Step result
// tells run() whether to go on, end or fail, and the position is passed by reference because a
// page break can move it. write_entry() adds the margins and sends the finished text.
constexpr uint32_t kPageMark = kPageStart;

// Selection and analysis by mode; 0 when there is something to list.
int select_for(int mode) {
    // Stays 1 for a mode without a case below, so such a mode counts as nothing to list.
    int result = 1;
    switch (mode) {
        case kFindFile:
        case kSelectSortPrint:
            result = select_files(0);
            break;
        case kQuickFind:
            set_options({1});
            result = select_files(1);
            break;
        case kZippySearch:
            set_options({17});
            result = select_files(1);
            break;
        case kNotBackedUp:
            result = find_unbacked();
            break;
        case kDuplicateFiles:
        case kUniqueFiles:
            result = select_files(0);
            if (result == 0) find_duplicates(mode);
            break;
        default:
            break;
    }
    if (result != 0) return result;
    // Read after find_duplicates() has run, so a subset left empty gives 1 although the selection
    // itself returned 0.
    return catalog().subset_count == 0 ? 1 : 0;
}

bool blank_line_key(uint16_t key) {
    return key == kKeyExtension || key == kKeyDiskName || key == kKeyDiskNumber ||
           key == kKeySubdirectory || key == kKeyCategory;
}

// Blank lines between groups of the first sort key. Export records get none. On the screen, and
// for modes from kNotBackedUp up, the default stands without a question: 1 for a key in
// blank_line_key(), otherwise 0.
int ask_blank_lines(int mode) {
    const SortSpec& sort_keys = sort_spec();
    uint16_t first = sort_keys.key_count ? sort_keys.keys[0] : uint16_t{kNoKey};
    if (output_target().export_records) return 0;
    int lines = blank_line_key(first) ? 1 : 0;
    if (first != kNoKey && !to_screen() && mode < kNotBackedUp) {
        write_prompt("How many blank lines do you want when first sort key changes? ");
        write_number(lines, 0, kToScreen);
        write_spaces(-1, kToScreen);
        lines = static_cast<int>(std::clamp<long>(read_number(lines, 2), 0, 99));
        newline(kToScreen);
    }
    return lines;
}

// True when the user gives the listing up at "Abort printing (Y/N)? ".
bool aborted_by_user(const ListingState& st, bool screen) {
    if (!platform::abort_requested()) return false;
    fresh_line();
    write_prompt("Abort printing (Y/N)? ");
    if (ask_yes_no(-1) == 1) return true;
    // Any answer but yes goes on; with the request still set, the question would come back at the
    // next entry.
    platform::clear_abort();
    if (screen) {
        goto_xy(0, st.lines_used);
        clear_to_eol();
    }
    return false;
}

enum class Step { kNext, kEnd, kFailed };

// One run of the listing. screen_ and dest_ are read once, at construction, so the output must
// have been chosen before the object is made.
class Listing {
  public:
    explicit Listing(int mode) {
        st_.mode = mode;
        st_.volume_column = settings().show_volume != 0;
    }

    int run() {
        st_.blank_lines = ask_blank_lines(st_.mode);
        if (screen_) place_cursor();
        st_.page_counter = 1;
        column_headings(st_, screen_);
        if (stream_error()) return fail();
        SortSpec& sort_keys = sort_spec();
        if (sort_keys.key_count > 1)
            sort_keys.key_count = 1;  // only the first key makes blank lines
        Catalog& c = catalog();
        // The mark shares a word with the record's index, so the index has to be read through
        // subset_index(), as load_entry() does.
        if (c.subset_count > 0) c.subset[0] |= kPageMark;
        int position = 0;
        while (true) {
            for (; std::cmp_less(position, c.subset_count); ++position) {
                Step step = print_entry(position);
                if (step == Step::kFailed) return fail();
                if (step == Step::kEnd) return end();
            }
            if (!screen_) return finish_output(false);
            // On the screen the end of the subset is not the end of the run: the pager may pick
            // another position, and printing resumes at the one after it, as it does after a page
            // break in print_entry().
            if (page_prompt(position, st_.page_counter, true, c.subset)) return end();
            ++position;
            new_page();
        }
    }

  private:
    int fail() {
        report_output_error();
        abandon_output();
        return 1;
    }
    int end() {
        abandon_output();
        return 0;
    }
    void new_page() {
        column_headings(st_, screen_);
        page_has_entry_ = false;
    }

    // One entry at a position; the position may move (a page printed again, the
    // pager's choice).
    Step print_entry(int& position) {
        const OutputTarget& t = output_target();
        if (!load_entry(st_, position)) return Step::kNext;
        // These lines count towards the page and stop at its end: with 58 of 60 lines used and 5
        // wanted, 2 are printed.
        if (!st_.first_line && key_changed(st_.previous_index, st_.current.index))
            for (int i = 0; i < st_.blank_lines && st_.lines_used < t.page_length; ++i) {
                newline(dest_);
                ++st_.lines_used;
            }
        if (aborted_by_user(st_, screen_)) return Step::kEnd;
        if (t.export_records) {
            // lines_used is not raised here, so exported records do not cause page breaks.
            write_export_record(st_.current.index, st_.previous_index, dest_);  // ends its line
        } else {
            // Kept so that the count can be put back if the entry does not fit; nothing of it has
            // been written yet.
            const int before = st_.lines_used;
            prefetch_entry(position + 6);
            const int lines = format_entry(st_);
            st_.lines_used += lines;
            if (st_.lines_used > t.page_length) {
                if (!page_has_entry_) {
                    // Taller than an empty page: print what fits rather than move
                    // it to the next page for ever.
                    int room = std::max(1, t.page_length - before);
                    // With a page of 60 lines and 3 used by headings, an entry of 70 lines is cut
                    // to 57. On a page already full, one line is still printed, so the listing
                    // moves on.
                    st_.entry.keep_lines(room);
                    st_.lines_used = before + room;
                } else {
                    catalog().subset[position] |= kPageMark;
                    if (screen_) {
                        if (page_prompt(position, st_.page_counter, false, catalog().subset))
                            return Step::kEnd;
                    } else {
                        // Cancels the loop's ++position in run(), so the same entry is formatted
                        // again on the new page.
                        --position;
                    }
                    st_.lines_used = before;
                    new_page();
                    return Step::kNext;
                }
            }
            write_entry(st_.entry.text, dest_, st_.entry.glyphs);
            // write_entry() leaves the last physical line open; this ends it.
            newline(dest_);
        }
        st_.first_line = false;
        page_has_entry_ = true;
        poll_output_keys();
        return stream_error() ? Step::kFailed : Step::kNext;
    }

    ListingState st_;
    const bool screen_ = to_screen();
    const int dest_ = output_dest();
    bool page_has_entry_ = false;
};

// Calls line(text, more) for each physical line of an entry, its trailing blanks
// left out; more tells whether a continuation line follows.
template <typename Line>
void each_line(const std::string& text, Line&& line) {
    // "ab  ", a marker and "cd" give ("ab", true) and then ("cd", false). An empty text still
    // gives one call, with an empty line.
    size_t start = 0;
    while (true) {
        const size_t end = text.find(kWrapMarker, start);
        size_t last = end == std::string::npos ? text.size() : end;
        while (last > start && text[last - 1] == ' ') --last;
        line(std::string_view(text).substr(start, last - start), end != std::string::npos);
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

// The entry's lines as write_entry sends them, for a printer or a file: made in
// one buffer and sent in one piece.
void write_entry_lines(const std::string& text) {
    const OutputTarget& t = output_target();
    const size_t continued = static_cast<size_t>(std::max(0, t.left_margin + wrap_indentation()));
    static std::string bytes;  // kept for its capacity
    // Replaces the previous entry's bytes. With a margin of 4 and an indentation of 3, the first
    // line starts after 4 blanks and each continuation line after 7.
    bytes.assign(t.left_margin, ' ');
    each_line(text, [&](std::string_view line, bool more) {
        bytes.append(line);
        if (!more) return;
        bytes += '\n';
        bytes.append(continued, ' ');
    });
    output_sink().put_lines(bytes.data(), bytes.size());
}

}  // namespace

void write_entry(const std::string& text, int dest, std::span<const platform::Glyph> glyphs) {
    // Text with glyphs, or for another destination, goes out line by line below, since the single
    // buffer carries bytes only.
    if (dest == kToOutput && glyphs.empty()) {
        write_entry_lines(text);
        return;
    }
    const OutputTarget& t = output_target();
    write_spaces(t.left_margin, dest);
    each_line(text, [&](std::string_view line, bool more) {
        if (glyphs.empty())
            write_chars(line.data(), line.size(), dest);
        else
            write_glyph_chars(line.data(), line.size(), glyphs, dest);
        if (!more) return;
        newline(dest);
        write_spaces(t.left_margin + wrap_indentation(), dest);
    });
}

int list_files(int mode) {
    if (mode < kFindFile || mode > kUniqueFiles) return 1;
    set_options({1});
    selection_criteria().backup_mode = false;
    SortSpec& sort_keys = sort_spec();
    // Drops the key of an earlier listing; unless a later step sets one, ask_blank_lines() finds
    // kNoKey and asks nothing.
    sort_keys.keys[0] = kNoKey;
    if (sort_keys.key_count == 0) sort_keys.key_count = 1;
    // Selection comes before the sort and output prompts, so an empty result returns without
    // asking for either.
    if (int r = select_for(mode)) return r;
    if (mode == kSelectSortPrint && prompt_sort_keys(0)) return 1;
    if (choose_output(mode <= kZippySearch, true, true)) return 1;
    Listing listing(mode);
    return listing.run();
}

}  // namespace tv
