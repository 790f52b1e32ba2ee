/*
 * Keeps a cursor over a list laid out in columns, one screen at a time. move() turns a key into a
 * change of cursor_; only page() and first_page() change top_. The helpers convert between list
 * positions and cells relative to top_, so the cursor must stay on the current screen. Empty cells
 * are npos, which the moves test before they step.
 */
#include "tools/tvsplit/mark_grid.h"

#include <algorithm>

#include "platform/terminal/keys.h"

namespace tv::tools {
namespace {
constexpr size_t npos = static_cast<size_t>(-1);
}

// An 80 x 25 screen gives 6 columns and 24 rows, 144 disks. The minimum of 1 keeps the divisions
// by rows_ valid on a tiny screen.
MarkGrid::MarkGrid(size_t count, int width, int height)
    : count_(count), columns_(std::max(width / 13, 1)), rows_(std::max(height - 1, 1)) {}

// With 200 disks and top_ at 144, the last screen holds 56.
size_t MarkGrid::on_page() const {
    return std::min(page_size(), count_ - std::min(top_, count_));
}

int MarkGrid::column_of(size_t position) const {
    return static_cast<int>((position - top_) / rows_);
}

int MarkGrid::row_of(size_t position) const {
    return static_cast<int>((position - top_) % rows_);
}

size_t MarkGrid::at(int column, int row) const {
    // The row limit matters: without it, the cell below a full column would be taken for the top
    // of the next one.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return npos;
    // With top_ 144 and 24 rows, column 2, row 3 is 144 + 48 + 3 = 195.
    size_t p = top_ + static_cast<size_t>(column) * rows_ + row;
    return p < count_ ? p : npos;
}

bool MarkGrid::occupied(int column, int row) const {
    return at(column, row) != npos;
}

// Stops at row 0 even when the column is empty.
int MarkGrid::last_row_of(int column) const {
    int r = rows_ - 1;
    while (r > 0 && !occupied(column, r)) --r;
    return r;
}

int MarkGrid::last_column_of_row(int row) const {
    int c = columns_ - 1;
    while (c > 0 && !occupied(c, row)) --c;
    return c;
}

void MarkGrid::first_page() {
    top_ = cursor_ = 0;
}

// Down the column; past its last disk, the top of the next column, and after
// the last column the first cell of the screen.
void MarkGrid::down() {
    if (count_ == 0) return;
    int c = column_of(cursor_), r = row_of(cursor_);
    if (occupied(c, r + 1))
        cursor_ = at(c, r + 1);
    else if (occupied(c + 1, 0))
        cursor_ = at(c + 1, 0);
    else
        cursor_ = top_;
}

// The reverse of down().
void MarkGrid::up() {
    int c = column_of(cursor_), r = row_of(cursor_);
    if (r > 0)
        cursor_ = at(c, r - 1);
    else if (c > 0)
        cursor_ = at(c - 1, last_row_of(c - 1));
    else
        cursor_ = top_ + on_page() - 1;
}

// Along the row; past its last disk, the first column.
void MarkGrid::right() {
    int c = column_of(cursor_), r = row_of(cursor_);
    cursor_ = occupied(c + 1, r) ? at(c + 1, r) : at(0, r);
}

void MarkGrid::left() {
    int c = column_of(cursor_), r = row_of(cursor_);
    cursor_ = c > 0 ? at(c - 1, r) : at(last_column_of_row(r), r);
}

// Keeps the cursor's place on the screen where it can.
void MarkGrid::page(bool forward) {
    size_t offset = cursor_ - top_;
    if (forward) {
        if (top_ + page_size() >= count_) {
            cursor_ = count_ - 1;  // already on the last screen: the last disk
            return;
        }
        top_ += page_size();
    } else {
        if (top_ == 0) return;
        top_ -= std::min(top_, page_size());
    }
    // With 200 disks, paging down from 100 aims at 244 and lands on 199.
    cursor_ = std::min(top_ + offset, count_ - 1);
}

bool MarkGrid::move(uint16_t key) {
    // The moves below count on at least one disk: count_ - 1 would wrap at zero.
    if (count_ == 0) return false;
    switch (key) {
        case key::kDown:
            down();
            return true;
        case key::kUp:
            up();
            return true;
        case key::kRight:
            right();
            return true;
        case key::kLeft:
            left();
            return true;
        case key::kHome:
            home();
            return true;
        case key::kEnd:
            cursor_ = at(column_of(cursor_), last_row_of(column_of(cursor_)));
            return true;
        case key::kCtrlLeft:
            cursor_ = at(0, row_of(cursor_));
            return true;
        case key::kCtrlRight:
        case key::kCtrlEnd:
            cursor_ = top_ + on_page() - 1;
            return true;
        case key::kPgUp:
            page(false);
            return true;
        case key::kPgDn:
            page(true);
            return true;
        default:
            return false;
    }
}

}  // namespace tv::tools
