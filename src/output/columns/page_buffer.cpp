/*
 * Composes a page as one run of text and reads it back column by column. start_page comes first,
 * then entries are added, with start_column noting where the next column begins; begin_rows sets
 * the cursors before next_line hands out rows. Glyphs travel in a parallel list with cursors of
 * their own. Reading overwrites the wrap markers, so a composed page is meant to be read through
 * once.
 */
#include "output/columns/page_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/host_text.h"
#include "output/listing/entry_buffer.h"
#include "platform/memory.h"

namespace tv {
namespace {

// A marker already printed as a row's end: the rest of that entry follows on the
// next row, after the wrap indentation.
constexpr char kMarkerTaken = 2;

}  // namespace

PageBuffer::PageBuffer(size_t capacity, int columns)
    : capacity_(capacity),
      starts_(static_cast<size_t>(std::max(columns, 1)), 0),
      cursors_(starts_.size(), 0),
      glyph_starts_(starts_.size(), 0),
      glyph_cursors_(starts_.size(), 0) {
    block_ = static_cast<char*>(mem::alloc(capacity_));
}

PageBuffer::~PageBuffer() {
    mem::release(block_);
}

void PageBuffer::start_page() {
    used_ = 0;
    started_ = 1;
    starts_[0] = 0;
    glyphs_.clear();
    glyph_starts_[0] = 0;
}

void PageBuffer::start_column() {
    if (started_ < static_cast<int>(starts_.size())) {
        glyph_starts_[static_cast<size_t>(started_)] = glyphs_.size();
        starts_[static_cast<size_t>(started_++)] = used_;
    }
}

void PageBuffer::add_entry(std::string_view text, std::span<const platform::Glyph> glyphs) {
    if (used_ >= capacity_) return;
    // One byte stays reserved for the closing NUL: with 90 of 100 bytes used, at most 9 characters
    // are copied.
    const size_t n = std::min(text.size(), capacity_ - used_ - 1);
    if (n > 0) std::memcpy(block_ + used_, text.data(), n);
    append_glyphs(glyphs_, text.substr(0, n), glyphs);
    used_ += n;
    block_[used_++] = '\0';
}

void PageBuffer::add_empty_line() {
    add_entry({});
}

void PageBuffer::begin_rows() {
    for (size_t c = 0; c < cursors_.size(); ++c) {
        // A column that was not begun starts at the end of the text, so next_line finds nothing in
        // it.
        cursors_[c] = static_cast<int>(c) < started_ ? starts_[c] : used_;
        glyph_cursors_[c] = static_cast<int>(c) < started_ ? glyph_starts_[c] : glyphs_.size();
    }
}

size_t PageBuffer::column_end(int column) const {
    return column + 1 < started_ ? starts_[static_cast<size_t>(column + 1)] : used_;
}

std::string_view PageBuffer::next_line(int column, bool& continued,
                                       std::span<const platform::Glyph>& glyphs) {
    glyphs = {};
    const std::string_view line = next_line(column, continued);
    if (glyphs_.empty() || line.empty()) return line;
    size_t& g = glyph_cursors_[static_cast<size_t>(column)];
    // Each glyph lead in the line takes one glyph, but never more than are left in the list.
    const size_t n = std::min(glyph_leads(line), glyphs_.size() - std::min(g, glyphs_.size()));
    glyphs = std::span<const platform::Glyph>(glyphs_).subspan(std::min(g, glyphs_.size()), n);
    g += n;
    return line;
}

std::string_view PageBuffer::next_line(int column, bool& continued) {
    continued = false;
    if (column < 0 || column >= static_cast<int>(cursors_.size())) return {};
    size_t& p = cursors_[static_cast<size_t>(column)];
    const size_t end = column_end(column);
    if (p >= end) return {};
    // The previous call left its changed marker at the cursor: "ab", marker, "cd" gives "ab"
    // first, then "cd" with continued set.
    if (block_[p] == kMarkerTaken) {
        continued = true;
        ++p;
    }
    const size_t start = p;
    while (p < end && block_[p] != '\0' && block_[p] != kWrapMarker) ++p;
    std::string_view line(block_ + start, p - start);
    if (p < end && block_[p] == kWrapMarker)
        block_[p] = kMarkerTaken;  // the row ends here; the rest comes on the next
    else if (p < end)
        ++p;
    return line;
}

}  // namespace tv
