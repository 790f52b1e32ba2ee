// Disk labels: small labels, several across, one per selected disk, with the
// volume name, sizes, date, file counts, the disk's comments and its largest
// files, laid out by the label geometry of the printer definition.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "output/printer/printer_definition.h"

namespace tv {

// The shape of a label row from the printer definition.
struct LabelGeometry {
    int width = 1;       // W: characters per label
    int columns = 1;     // C: labels across
    int separation = 0;  // S: blanks between two labels
    int printable = 1;   // P: lines printed on each label
    int length = 1;      // L: lines from one row to the next
    // R = W x C + S x (C - 1) + 1: the last position holds the terminator.
    int row_width() const { return width * columns + separation * (columns - 1) + 1; }
};
LabelGeometry label_geometry(const PrinterDefinition& d);

// One row of labels: P lines of R positions, blank-filled.
class LabelRow {
  public:
    // Takes the row buffer from the program's heap; ok() is false when that failed.
    explicit LabelRow(const LabelGeometry& g);
    ~LabelRow();
    LabelRow(const LabelRow&) = delete;
    LabelRow& operator=(const LabelRow&) = delete;
    bool ok() const { return buffer_ != nullptr; }

    void clear();
    // Copies at most width characters of text into a line at a position of the
    // row; the characters placed.  Nothing lands outside the line.
    int place(int line, int position, int width, std::string_view text);
    // A line of the row, cut at R - 1 characters, trailing blanks removed.
    std::string_view line(int line) const;
    const LabelGeometry& geometry() const { return g_; }

  private:
    LabelGeometry g_;
    char* buffer_ = nullptr;
};

// What one label shows.
struct LabelTexts {
    std::string volume_line;            // line 0
    std::string date;                   // line 1, then in the width left:
    std::string counts;                 //   the file and subdirectory counts
    std::vector<std::string> comments;  // from line 3: the disk's .ID comments
    std::vector<std::string> files;     // then its largest files
};

// The label of the disk whose entries fill SubsetList positions first to end - 1
// (at most `lines` comments and files are kept).
LabelTexts disk_label_texts(int first, int end, int lines);
// The alignment record's sample label.
LabelTexts sample_label_texts(int lines);

// Lays out a label in a column of the row; only the row's P lines are written.
void layout_label(LabelRow& row, int column, const LabelTexts& texts, const std::string& label_id);

// Writes a row: each line after the left margin, then the empty lines up to the
// next row.
void print_label_row(const LabelRow& row, int dest);

// "Disk Labels".
void print_labels();

}  // namespace tv
