// The page of a multi-column listing or cover, composed in memory before any of
// it is written so that its columns can be printed side by side.  One block holds
// the text of every entry of the page, one after the other: physical lines split
// by the wrapped-line marker, each entry ended by a NUL; a lone NUL is an empty
// line.  Each column starts where the text stood when it was begun.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tv {

class PageBuffer {
  public:
    // Takes the block from the program's heap; ok() is false when that failed.
    PageBuffer(size_t capacity, int columns);
    ~PageBuffer();
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    bool ok() const { return block_ != nullptr; }

    // Empties the page; column 0 starts at the beginning.
    void start_page();
    // The next column starts at the current end of the text.
    void start_column();
    int columns_started() const { return started_; }
    // Appends an entry's text (physical lines split by the marker) and its NUL,
    // with the glyphs of its host text in the screen's form (core/host_text.h).
    // What does not fit the block is cut.
    void add_entry(std::string_view text, std::span<const platform::Glyph> glyphs = {});
    void add_empty_line();

    // Reading the rows: every column from its start (columns not begun are empty).
    void begin_rows();
    // The next physical line of a column; continued is set for a continuation
    // line of an entry (printed after the wrap indentation).
    std::string_view next_line(int column, bool& continued);
    // The same with the glyphs of the line's glyph leads.
    std::string_view next_line(int column, bool& continued,
                               std::span<const platform::Glyph>& glyphs);

  private:
    size_t column_end(int column) const;
    char* block_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
    int started_ = 0;
    std::vector<size_t> starts_;
    std::vector<size_t> cursors_;
    // The glyphs of the page in the order of their leads, and where each column's
    // start and the next line of each column are among them.
    std::vector<platform::Glyph> glyphs_;
    std::vector<size_t> glyph_starts_;
    std::vector<size_t> glyph_cursors_;
};

}  // namespace tv
