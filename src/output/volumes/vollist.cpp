// The volume listing: the disks in the chosen order, one line each (with the
// comment and category of the disk's .ID entry when asked for), paged on the
// screen or printed to paper, a file or an export file.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "catalog/volume_order.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/export_record.h"
#include "output/listing/entry_buffer.h"
#include "output/listing/listing.h"
#include "output/output.h"
#include "output/sorting/sorting.h"
#include "output/volumes/volume_listing.h"
#include "platform/memory.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr uint32_t kPageMark = kPageStart;
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

// Mode 0: the sort option typed; false on Esc.
bool ask_sort_option() {
    write_prompt(
        "\nAvailable sorting options:\n   \f0\t - volume name\n   \f1\t - free space\n"
        "   \f2\t - date indexed\n   \f3\t - number in label\n   \fU\t - unsorted\n");
    while (true) {
        write_strings(true, {"Enter sort option 0,1,2,3,U or ", "ESC", ": "});
        int k = ask_key(-1);
        if (k == key::kEsc) return false;
        if (k >= '0' && k <= '3') {
            set_volume_sort_option(k - '0');
            return true;
        }
        if (k == 'U') {
            set_volume_sort_option(kUnsorted);
            return true;
        }
        show_message("Invalid sort option", kMsgNoWait);
    }
}

// Mode 0: whether to print the disks' comments and categories.  On Yes the
// storage of the SubsetList becomes a table from disk number to the index of
// the disk's .ID entry (the SubsetList holds at least one entry per disk).
bool ask_comments() {
    Catalog& c = catalog();
    write_prompt("Print volume comments and categories? ");
    c.previous_subset_valid = false;
    c.subset_count = 0;
    std::fill(c.subset, c.subset + c.disk_count, kNoEntry);
    if (ask_yes_no(0) != 1) return false;
    for (uint32_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (!is_id_entry(f) || f.parent != 0 || (!f.comment && !f.category)) continue;
        uint32_t d = f.disk_number();
        if (d < c.disk_count && c.subset[d] == kNoEntry) c.subset[d] = i;
    }
    return true;
}

class VolumeListing {
  public:
    VolumeListing(int mode, uint32_t* order, bool comments)
        : mode_(mode), order_(order), comments_(comments) {}

    int run() {
        const Catalog& c = catalog();
        const uint32_t n = c.disk_count;
        if (mode_ != kDuplicateVolumes) {
            new_page();
            if (stream_error()) return fail();
        }
        int position = 0;
        while (true) {
            for (; std::cmp_less(position, n); ++position) {
                Step step = print_disk(position);
                if (step == Step::kFailed) return fail();
                if (step == Step::kEnd) return end();
            }
            if (!screen_) return finish_output(false);
            if (!page_started_) return end();  // nothing shown (no duplicates)
            if (page_prompt(position, page_counter_, true, order_)) return end();
            ++position;
            new_page();
        }
    }

    bool shown_any() const { return shown_any_; }

  private:
    enum class Step { kNext, kEnd, kFailed };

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
        vol_header(screen_, page_counter_, lines_used_, mode_ == kDuplicateVolumes);
        page_has_line_ = false;
        page_started_ = true;
    }

    uint32_t disk_at_position(int p) const { return order_[p] & ~kPageMark; }

    // Whether the disk at a position shares its name with a neighbour in the
    // sorted order (entries outside the array do not count).
    bool duplicated(int p) const {
        const int n = catalog().disk_count;
        const char* name = disk_at(disk_at_position(p)).name;
        for (int q : {p - 1, p + 1})
            if (q >= 0 && q < n && std::strncmp(disk_at(disk_at_position(q)).name, name, 11) == 0)
                return true;
        return false;
    }

    bool aborted_by_user() {
        if (!platform::abort_requested()) return false;
        fresh_line();
        write_prompt("Abort printing (Y/N)? ");
        if (ask_yes_no(-1) == 1) return true;
        platform::clear_abort();
        if (screen_) {
            goto_xy(0, lines_used_);
            clear_to_eol();
        }
        return false;
    }

    uint32_t id_entry_of(uint32_t disk) const {
        return comments_ ? catalog().subset[disk] : kNoEntry;
    }

    // The disk's comment and category after its line, as the file listing
    // places them; the continuation lines added.
    int add_texts(EntryBuffer& e, const FileRecord& id) {
        const Settings& s = settings();
        const bool comment_first = s.comments_first != 0;
        const char* first = comment_first ? id.comment : id.category;
        const char* second = comment_first ? id.category : id.comment;
        int lines = append_field(e, first, s.first_text_delimiter, true, s.texts_on_new_line, true,
                                 s.text_width, 0);
        if (second && *second)
            lines +=
                append_field(e, second, kNoDelimiter, true, s.texts_on_new_line, true, 0, lines);
        return lines;
    }

    // The comment and category fields of an export record: the separator alone
    // for a disk without .ID entry or a text it does not have.
    void export_texts(uint32_t entry) {
        const Settings& s = settings();
        const FileRecord* id = entry != kNoEntry ? &file_at(entry) : nullptr;
        const char* first = id ? (s.comments_first ? id->comment : id->category) : nullptr;
        const char* second = id ? (s.comments_first ? id->category : id->comment) : nullptr;
        for (const char* text : {first, second}) {
            if (text && *text)
                write_export_text(text, dest_);
            else
                write_char(output_target().separator, dest_);
        }
    }

    Step print_disk(int& position) {
        const OutputTarget& t = output_target();
        if (aborted_by_user()) return Step::kEnd;
        const uint32_t disk = disk_at_position(position);
        if (mode_ == kDuplicateVolumes) {
            if (!duplicated(position)) return Step::kNext;
            if (!page_started_) new_page();
        }
        const uint32_t entry = id_entry_of(disk);
        EntryBuffer e;
        e.line_width = t.line_width;
        e.text = volume_line(disk_at(disk), t.export_records);
        int lines = 1;
        if (entry != kNoEntry && !t.export_records) lines += add_texts(e, file_at(entry));
        const int before = lines_used_;
        lines_used_ += lines;
        if (lines_used_ > t.page_length) {
            if (!page_has_line_) {
                // Taller than an empty page: cut to the page rather than start
                // new pages for ever.
                int room = std::max(1, t.page_length - before);
                e.keep_lines(room);
                lines_used_ = before + room;
            } else {
                order_[position] |= kPageMark;
                lines_used_ = before;
                if (screen_) {
                    if (page_prompt(position, page_counter_, false, order_)) return Step::kEnd;
                } else {
                    --position;  // the same disk again at the top of the next page
                }
                new_page();
                return Step::kNext;
            }
        }
        write_entry(e.text, dest_);
        if (t.export_records && comments_) export_texts(entry);
        newline(dest_);
        page_has_line_ = true;
        shown_any_ = true;
        poll_output_keys();
        return stream_error() ? Step::kFailed : Step::kNext;
    }

    const int mode_;
    uint32_t* const order_;
    const bool comments_;
    const bool screen_ = to_screen();
    const int dest_ = output_dest();
    int page_counter_ = 1;
    int lines_used_ = 0;
    bool page_has_line_ = false;
    bool page_started_ = false;
    bool shown_any_ = false;
};

}  // namespace

int vollist(int mode) {
    if (mode < kAskVolumeListing || mode > kDuplicateVolumes) return 1;
    if (require_disks()) return 1;
    if (mode == kAskVolumeListing && !ask_sort_option()) return 1;
    Catalog& c = catalog();
    const uint32_t n = c.disk_count;
    auto* order = static_cast<uint32_t*>(mem::alloc(sizeof(uint32_t) * n));
    if (!order) {
        show_message("Out of memory in routine vollist", 0);
        return 1;
    }
    struct Release {
        uint32_t* p;
        ~Release() { mem::release(p); }
    } release{order};
    if (mode == kDuplicateVolumes) write_prompt("\nChecking for duplicate volume names");
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    if (volume_sort_option() != kUnsorted) sort_indices(order, n, compare_volumes);
    const bool comments = mode == kAskVolumeListing && ask_comments();
    if (choose_output(mode != kAskVolumeListing, true, true)) return 1;
    VolumeListing listing(mode, order, comments);
    int result = listing.run();
    if (mode == kDuplicateVolumes && !listing.shown_any())
        write_prompt("\nNo duplicated volume names found");
    return result;
}

void quick_volume_list() {
    set_volume_sort_option(kVolumeName);
    vollist(kQuickVolumeListing);
}

void merged_volume_listing() {
    set_volume_sort_option(kVolumeName);
    vollist(kDuplicateVolumes);
}

}  // namespace tv
