// Multi-column listings and disk covers: file entries side by side in newspaper
// columns, with the entry layout of the file listing on a narrower line.  A cover
// is one framed page per disk, the size of a floppy sleeve, with the disk's data
// and comment on top and its files in columns.
#pragma once

#include <memory>
#include <string>

#include "output/columns/page_buffer.h"
#include "output/listing/listing.h"

namespace tv {

enum ColumnMode : int {
    kDiskCovers = 2,          // "Disk Covers"
    kColumnListing = 3,       // "Multi-column printing"
    kColumnsNotBackedUp = 4,  // "MulTi-column dup/unique/no backup", B
    kColumnsDuplicates = 5,   // the same, D
    kColumnsUnique = 6,       // the same, U
};

// Column width cw = (line width + 2) / columns - 2 and total width
// tw = (cw + 2) x columns - 2: the columns with two blanks between them.
struct ColumnGeometry {
    int columns = 2;
    int cw = 0;
    int tw = 0;
};
ColumnGeometry column_geometry(int line_width, int columns);
constexpr int kNarrowestColumn = 12;

// The column count asked for: the last one given in this run, 2 at start-up.
int& column_count_default();
void reset_column_count_default();

// The state of one multi-column command.
struct ColumnRun {
    int mode = kColumnListing;
    ColumnGeometry geometry;
    int page_length = 0;  // lines of a page (covers: inside the frame)
    int heading_lines = 0;
    int page_counter = 1;
    int columns_in_use = 2;  // the last page may use fewer
    bool screen = false;
    int dest = 0;
    bool aborted = false;  // the user gave the output up
    ListingState listing;
    std::unique_ptr<PageBuffer> page;

    // Rows of a column below the headings (at least one).
    int rows() const { return page_length - heading_lines > 0 ? page_length - heading_lines : 1; }
};

// The command: modes 2 and 3 from the menu, 4 to 6 after their analysis.
void print_columns(int mode);

// Starts a page: for covers the frame's top and the cover heading of the disk
// (position: where its entries stand in the SubsetList), otherwise the page
// advance, page heading and column headings.  Empties the page buffer.
void column_page_heading(ColumnRun& run, uint32_t disk);
// Writes the rows of the page side by side, and for covers the frame's bottom
// and the page advance.  True when the user aborted.
bool print_column_page(ColumnRun& run);

// The PostScript-or-plain frame pieces, written through send_bytes.
void frame_piece(const std::string& bytes, const ColumnRun& run);

}  // namespace tv
