// The cursor of the marking screen: disks in the display order laid out in
// columns of 13 characters, a screenful at a time, filled column by column.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv::tools {

class MarkGrid {
  public:
    // count disks on a screen of width x height (the bottom row is the key line).
    MarkGrid(size_t count, int width, int height);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    size_t page_size() const { return static_cast<size_t>(columns_) * rows_; }
    // The first disk of the screen and the disk under the cursor (display order).
    size_t top() const { return top_; }
    size_t cursor() const { return cursor_; }
    // Disks on this screen.
    size_t on_page() const;
    // Column and row of a position on this screen.
    int column_of(size_t position) const;
    int row_of(size_t position) const;

    // A navigation key of the marking screen: true when it was one (the screen
    // may have changed page: compare top() before and after).
    bool move(uint16_t key);
    // Down, as Space does after toggling.
    void down();
    void home() { cursor_ = top_; }
    void first_page();

  private:
    size_t at(int column, int row) const;  // the position, or npos when empty
    bool occupied(int column, int row) const;
    int last_row_of(int column) const;
    int last_column_of_row(int row) const;
    void up();
    void right();
    void left();
    void page(bool forward);

    size_t count_;
    int columns_, rows_;
    size_t top_ = 0, cursor_ = 0;
};

}  // namespace tv::tools
