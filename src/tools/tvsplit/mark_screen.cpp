/*
 * Shows the disks' volume names in a grid and lets the user flip marks, re-sort, then write or
 * abort. The data sits in the caller's arrays: order_ maps a grid position to an index in disks_,
 * so sorting rearranges order_ alone and marks stay with their disks. run() loops over placing the
 * cursor, fetching a key and acting on it. Keys come from the terminal or, in a scripted run, from
 * decoded input lines, and drawing switches to plain text lines to match.
 */
#include "tools/tvsplit/mark_screen.h"

#include <cstring>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/sorting/sort_entries.h"
#include "platform/script_input.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keys.h"
#include "tools/common/tool_console.h"
#include "tools/common/volume_order.h"
#include "tools/tvsplit/mark_grid.h"

namespace tv::tools {
namespace {

constexpr const char* kKeyLine =
    "space - toggle mark, arrows or PgUp/PgDn - move, S - sort, W - write, A - abort";
constexpr const char* kSortQuestion =
    "\nEnter sort option, 0 = volume name\n                   1 = decreasing free space\n"
    "                   2 = date indexed, most recent first\n"
    "                   3 = numeric volume name: 0";

class MarkScreen {
  public:
    MarkScreen(SplitDisk* disks, uint32_t* order, size_t count)
        : disks_(disks),
          order_(order),
          count_(count),
          grid_(count, screen_state().width, screen_state().height) {}

    MarkResult run() {
        // Filled with the identity first, since the comparison in sort() uses these values as
        // indexes into disks_.
        for (size_t i = 0; i < count_; ++i) order_[i] = static_cast<uint32_t>(i);
        sort(kByName);
        while (true) {
            place();
            uint16_t k = next_key();
            if (k == 'w' || k == 'W') return MarkResult::Write;
            // ended_ is tested here because next_key() reports the end of a script as Esc, which
            // from a terminal merely goes on to move().
            if (k == 'a' || k == 'A' || ended_) return MarkResult::Abort;
            if (k == 's' || k == 'S') {
                sort(ask_sort_option());
            } else if (k == ' ') {
                // With no disks there is no entry under the cursor to index.
                if (count_ == 0) continue;
                disks_[order_[grid_.cursor()]].mark ^= 1;
                draw_cell(grid_.cursor());
                move(key::kDown);
            } else {
                move(k);
            }
        }
    }

  private:
    void move(uint16_t k) {
        size_t top = grid_.top();
        // A full redraw is needed only when the page changed; within a page, run() just places the
        // cursor.
        if (grid_.move(k) && grid_.top() != top) draw();
    }

    void sort(int option) {
        newline(kToScreen);
        say("Sorting...");
        sort_entries(
            order_, count_,
            [&](const uint32_t* a, const uint32_t* b) {
                return compare_volumes(disks_[*a].record, disks_[*b].record, option);
            },
            "hugesort failure");
        grid_.first_page();
        draw();
    }

    int ask_sort_option() {
        ScreenState& s = screen_state();
        while (true) {
            // The question's leading newline and four lines fit above the key line: with 25 rows
            // it starts from row 19, fills 20 to 23 and leaves 24.
            if (!scripted()) goto_xy(0, s.height - 6);
            say(kSortQuestion);
            if (!scripted()) goto_xy(cursor_col() - 1, cursor_row());
            long n = read_number(0, 1);
            // A script that aborts the prompt gets name order, since asking again could go on
            // forever.
            if (command_aborted() && scripted()) return kByName;
            if (n >= 0 && n <= 3) return static_cast<int>(n);
        }
    }

    void draw() {
        if (scripted()) {
            draw_plain();
            return;
        }
        clear_screen();
        for (size_t p = grid_.top(); p < grid_.top() + grid_.on_page(); ++p) draw_cell(p);
        goto_xy(0, screen_state().height - 1);
        write_text(kKeyLine, kToScreen);
    }

    // From a script: the screenful as lines of text, a '*' after each marked name.
    void draw_plain() {
        newline(kToScreen);
        for (int r = 0; r < grid_.rows(); ++r) {
            std::string line;
            for (int c = 0; c < grid_.columns(); ++c) {
                // Entries run down the columns: with 20 rows, row 3 of column 2 is top + 2 * 20 +
                // 3, 43 past the top.
                size_t p = grid_.top() + static_cast<size_t>(c) * grid_.rows() + r;
                if (p >= grid_.top() + grid_.on_page()) break;
                line += disks_[order_[p]].record.name;
                line += disks_[order_[p]].mark ? "* " : "  ";
            }
            if (line.empty()) break;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            write_line(line.c_str(), kToScreen);
        }
        write_line(kKeyLine, kToScreen);
    }

    void draw_cell(size_t p) {
        if (scripted()) return;
        // Cells are 13 wide for an 11-wide field, leaving 2 blanks between; column 2 starts at x =
        // 26.
        goto_xy(grid_.column_of(p) * 13, grid_.row_of(p));
        const SplitDisk& d = disks_[order_[p]];
        if (d.mark)
            write_field_highlighted(11, d.record.name);
        else
            write_field(11, d.record.name, kToScreen);
    }

    void place() {
        if (scripted() || count_ == 0) return;
        goto_xy(grid_.column_of(grid_.cursor()) * 13, grid_.row_of(grid_.cursor()));
        place_cursor();
    }

    uint16_t next_key() {
        if (!scripted()) return read_key();
        // A line can yield several keys or none, so leftovers wait in pending_ and reading goes on
        // until a key turns up.
        while (pending_.empty()) {
            std::optional<std::string> line = platform::script_input()->next_line();
            if (!line) {
                ended_ = true;
                return key::kEsc;
            }
            platform::KeyDecoder decoder;
            decoder.feed(line->data(), line->size());
            platform::InputEvent e;
            while (decoder.next(e, true) == platform::KeyDecoder::Status::Event)
                if (e.kind == platform::InputEvent::Key) pending_.push_back(e.key);
        }
        uint16_t k = pending_.front();
        pending_.pop_front();
        return k;
    }

    SplitDisk* disks_;
    uint32_t* order_;
    size_t count_;
    MarkGrid grid_;
    std::deque<uint16_t> pending_;
    bool ended_ = false;
};

}  // namespace

MarkResult mark_disks(SplitDisk* disks, uint32_t* order, size_t count) {
    return MarkScreen(disks, order, count).run();
}

}  // namespace tv::tools
