// The file listing: the commands of the listing menu that print files, the page
// and column headings, and the layout of one entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/records.h"
#include "output/listing/entry_buffer.h"

namespace tv {

enum ListingMode : int {
    kFindFile = 0,         // "Find a file"
    kQuickFind = 1,        // "^F quick find"
    kZippySearch = 2,      // "Zippy text search"
    kSelectSortPrint = 3,  // "Select/sort/Print"
    kNotBackedUp = 4,      // "Files not Backed up"
    kDuplicateFiles = 5,   // "Duplicate files"
    kUniqueFiles = 6,      // "Unique files"
};

// One entry of the SubsetList with the records it is printed from.
struct ListingEntry {
    int position = -1;
    uint32_t index = 0;
    const FileRecord* file = nullptr;
    const FileRecord* container = nullptr;  // the archive of a member (null when damaged)
    const DiskRecord* disk = nullptr;       // null when damaged
    bool member = false;
};

// The state of one listing.
struct ListingState {
    int mode = kFindFile;
    int blank_lines = 0;     // printed when the first sort key changes
    int page_counter = 1;    // every page heading adds one
    int lines_used = 0;      // on the current page, heading included
    bool first_line = true;  // no entry printed since the last heading
    bool volume_column = true;
    ListingEntry current;
    int previous_index = -1;  // the file listed before the current one
    const FileRecord* previous = nullptr;
    EntryBuffer entry;
};

// Runs a listing command.  0 after a complete listing, otherwise the status of
// the step that ended it.
int list_files(int mode);

// The page heading: database name, title, today's date and the page number.
void page_heading(int& lines_used, int& page_counter, const char* title, bool to_screen);
// The page heading with the mode's title, then the column headings.
void column_headings(ListingState& state, bool to_screen);

// The page heading's line: database name, title and today's date, blanks up to
// width - 8, then "page" and the counter in 4 columns.
std::string heading_line(const char* title, int page_counter, int width);
// The column headings of the fields in force.
std::string column_heading_text(bool volume_column);

// Fills the current and previous entry from a SubsetList position; false when
// the slot holds no file record.
bool load_entry(ListingState& state, int position);
// Lays out the current entry; the number of physical lines (at least 1).
int format_entry(ListingState& state);
// Asks the processor for the texts of the entry at a position a few entries
// ahead: a catalogue's texts lie far apart in memory and are read in turn.
void prefetch_entry(int position);
// The width of the columns before the volume column.
int fixed_column_width();

// Writes the text of an entry: the left margin, then each physical line without
// its trailing blanks, continuation lines indented; glyphs are those of its host
// text in the screen's form (core/host_text.h).
void write_entry(const std::string& text, int dest, std::span<const platform::Glyph> glyphs = {});

}  // namespace tv
