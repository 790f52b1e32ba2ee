// The layout of disk labels in their row.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/date_text.h"
#include "output/labels/disk_labels.h"
#include "output/listing/entry_buffer.h"
#include "output/output_target.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr int kDateStyleMonthName = 3;  // "01-Jan-87"

// Text beyond 299 characters is cut by snprintf.
std::string format(const char* fmt, auto... values) {
    char text[300];
    std::snprintf(text, sizeof text, fmt, values...);
    return text;
}

// Name, extension and size take 9 + 3 + 1 + 8 = 21 characters; the date adds 11 with a month name
// and 10 without. Numbers are padded with blanks, so the first of January 1987 reads " 1-Jan-87".
std::string file_line(const FileRecord& f) {
    std::string line = format("%-9s%-3s %8ld", printable_text(f.name).c_str(),
                              printable_text(f.ext).c_str(), static_cast<long>(f.size));
    const int year = date_year(f.date) % 100;
    if (settings().date_style == kDateStyleMonthName)
        return line + format("  %2u-%.3s-%2u", date_day(f.date),
                             month_abbreviation(date_month(f.date)), year);
    DateNumbers d = date_numbers(f.date);
    return line + format("  %2u/%2u/%2u", d.first, d.second, d.third);
}

}  // namespace

LabelGeometry label_geometry(const PrinterDefinition& d) {
    LabelGeometry g;
    g.width = d.label_width;
    g.columns = d.label_columns;
    g.separation = d.label_separation;
    g.printable = d.label_printable_length;
    g.length = d.label_length;
    return g;
}

// The sizes are raised to 1 before row_width() is used, because the buffer size and each later
// offset depend on them. Two labels of 35 with 3 blanks between them make a row of 35 * 2 + 3 + 1
// = 74.
LabelRow::LabelRow(const LabelGeometry& g) : g_(g) {
    // Definitions refuse 0 for these; a row of nothing would never fill.
    g_.width = std::max(1, g_.width);
    g_.columns = std::max(1, g_.columns);
    g_.printable = std::max(1, g_.printable);
    buffer_ = static_cast<char*>(
        mem::alloc(static_cast<size_t>(g_.row_width()) * static_cast<size_t>(g_.printable) + 100));
    // The other methods use the buffer without testing it, so a caller must check ok() before
    // going on.
    if (buffer_) clear();
}

LabelRow::~LabelRow() {
    mem::release(buffer_);
}

// Blanks the last position of each line too; no terminator is stored, as line() returns a view
// with a length.
void LabelRow::clear() {
    std::memset(buffer_, ' ', static_cast<size_t>(g_.row_width()) * g_.printable);
}

int LabelRow::place(int line, int position, int width, std::string_view text) {
    // Leaves out the last position of the row. In a row of 74, a label starting at 38 has 74 - 1 -
    // 38 = 35 characters of room.
    const int room = g_.row_width() - 1 - position;
    // Negative room or width must be refused here, since the conversion to size_t below would make
    // it a huge length.
    if (line < 0 || line >= g_.printable || position < 0 || room <= 0 || width <= 0) return 0;
    const int n = static_cast<int>(std::min<size_t>(text.size(), std::min(width, room)));
    if (n > 0)
        std::memcpy(buffer_ + static_cast<size_t>(line) * g_.row_width() + position, text.data(),
                    static_cast<size_t>(n));
    return n;
}

std::string_view LabelRow::line(int line) const {
    std::string_view text(buffer_ + static_cast<size_t>(line) * g_.row_width(),
                          static_cast<size_t>(g_.row_width() - 1));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The range must hold at least one entry, because the disk is taken from position first. Files are
// kept in list order, so "largest" holds only if the list was sorted that way before.
LabelTexts disk_label_texts(int first, int end, int lines) {
    const Catalog& c = catalog();
    LabelTexts t;
    const uint32_t index = subset_index(c.subset[first]);
    const DiskRecord* disk = disk_of(c.file_table[index]);
    // Without a disk record the heading texts stay empty, but comments and files are still
    // gathered.
    if (disk) {
        // K means 1000 bytes here, not 1024: 362496 bytes print as 362K.
        t.volume_line = format("%11s  %ldK, %ldK free", printable_text(disk->name).c_str(),
                               static_cast<long>(disk->total_bytes / 1000),
                               static_cast<long>(disk->free_bytes / 1000));
        t.date = date_indexed_text(disk->date_indexed);
        t.counts = format("  %d files", disk->files);
        if (disk->subdirs != 0) t.counts += format(",  %d subdirs", disk->subdirs);
    }
    for (int i = first; i < end; ++i) {
        const FileRecord& f = c.file_table[subset_index(c.subset[i])];
        if (is_id_entry(f)) {
            if (f.comment && *f.comment && static_cast<int>(t.comments.size()) < lines)
                t.comments.push_back(printable_text(f.comment));
        } else if (static_cast<int>(t.files.size()) < lines) {
            t.files.push_back(file_line(f));
        }
    }
    return t;
}

LabelTexts sample_label_texts(int lines) {
    const bool month_name = settings().date_style == kDateStyleMonthName;
    LabelTexts t;
    t.volume_line = "TALLYVOLSMP   360K, 123K free";
    // The counts are part of this text, so the separate counts field stays empty.
    t.date = month_name ? "01-Jan-80  222 files, 2 subdirs" : "01/01/80  222 files, 2 subdirs";
    t.comments.push_back("Comment about this disk");
    const char* file =
        month_name ? "Filename Ext   123456  01-Jan-80" : "Filename Ext   123456  01/01/80";
    // As many files as the label has lines, more than can fit; layout_label drops the surplus.
    for (int i = 0; i < lines; ++i) t.files.push_back(file);
    return t;
}

void layout_label(LabelRow& row, int column, const LabelTexts& texts, const std::string& label_id) {
    const LabelGeometry& g = row.geometry();
    // Labels 35 wide and 3 apart start at 0, 38, 76 and so on.
    const int at = (g.width + g.separation) * column;
    const int p = g.printable;
    const int n = label_id.empty() ? p : p - 2;
    row.place(0, at, g.width, texts.volume_line);
    const int placed = row.place(1, at, g.width, texts.date);
    // The counts begin right after the date and are cut at the label's edge, so they cannot run
    // into the neighbouring label.
    row.place(1, at + placed, g.width - placed, texts.counts);
    int line = 3;
    for (const std::string& comment : texts.comments) {
        if (line >= n) break;
        row.place(line++, at, g.width, comment);
    }
    if (!texts.comments.empty()) ++line;
    for (const std::string& file : texts.files) {
        if (line >= n) break;
        row.place(line++, at, g.width, file);
    }
    if (!label_id.empty()) {
        // Leaves a blank line above the id while there is one to spare. Labels of three lines or
        // fewer have no place for the id.
        if (line < p - 1) ++line;
        if (line < p) row.place(line, at, g.width, printable_text(label_id.c_str()));
    }
}

void print_label_row(const LabelRow& row, int dest) {
    const LabelGeometry& g = row.geometry();
    const int margin = output_target().left_margin;
    for (int i = 0; i < g.printable; ++i) {
        write_spaces(margin, dest);
        const std::string_view line = row.line(i);
        // Written by length, because the view has no terminator.
        write_chars(line.data(), line.size(), dest);
        newline(dest);
    }
    // With 8 printed lines and a row distance of 9, one empty line follows. A distance no larger
    // than the printed lines adds none.
    for (int i = g.printable; i < g.length; ++i) newline(dest);
}

}  // namespace tv
