// The pages of multi-column listings and covers: headings, the frame, and the
// rows of the page buffer side by side.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/host_text.h"
#include "core/settings.h"
#include "output/columns/multi_column.h"
#include "output/date_text.h"
#include "output/output.h"
#include "output/postscript.h"
#include "output/printer/printer_definition.h"
#include "output/selection/selection_criteria.h"
#include "platform/signals.h"

namespace tv {
namespace {

// The result is cut at 299 characters. The values go straight to snprintf, so callers must pass
// plain C types that fit the format, such as c_str() and a cast to long.
std::string format(const char* fmt, auto... values) {
    char text[300];
    std::snprintf(text, sizeof text, fmt, values...);
    return text;
}

void write_string(const std::string& text, int dest,
                  const std::vector<platform::Glyph>& glyphs = {}) {
    if (glyphs.empty()) {
        write_chars(text.data(), text.size(), dest);
        return;
    }
    std::span<const platform::Glyph> rest(glyphs);
    write_glyph_chars(text.data(), text.size(), rest, dest);
}

void empty_lines(int n, int dest) {
    for (int i = 0; i < n; ++i) newline(dest);
}

// A line inside the cover frame: the left side, one blank, the text (cut to tw),
// blanks up to column tw + 1, the right side.
// glyphs are those of the text's host text in the screen's form.
void framed_line(const ColumnRun& run, std::string text, std::vector<platform::Glyph> glyphs = {}) {
    const PrinterDefinition& d = printer_definition();
    // A negative width must become 0 before the cast, or it would turn into a huge size: zero
    // columns, for example, give a tw of -2.
    const size_t tw = static_cast<size_t>(std::max(run.geometry.tw, 0));
    write_spaces(output_target().left_margin, run.dest);
    frame_piece(d.box_side, run);
    write_char(' ', run.dest);
    // Text and glyphs are cut together here; the resize below only adds blanks and could not keep
    // the glyph list in step.
    if (text.size() > tw) cut_screen_text(text, glyphs, tw);
    text.resize(tw + 1, ' ');
    write_string(text, run.dest, glyphs);
    frame_piece(d.box_side, run);
    newline(run.dest);
}

// The top or bottom of the frame.
void frame_edge(const ColumnRun& run, const std::string& left, const std::string& right) {
    const PrinterDefinition& d = printer_definition();
    write_spaces(output_target().left_margin, run.dest);
    frame_piece(left, run);
    // Two more than tw, to match framed_line, which puts a blank before the text and pads it to tw
    // + 1: a tw of 76 makes 78 places between the sides.
    for (int i = 0; i < run.geometry.tw + 2; ++i) frame_piece(d.box_top, run);
    frame_piece(right, run);
    newline(run.dest);
}

// The disk's own .ID entry when the SubsetList holds it; null otherwise.
const FileRecord* disk_id_entry(uint32_t disk) {
    // A linear search that skips archive members and entries with a nonzero parent. The pointer
    // returned leads into the file table, so it must not be kept once that table changes.
    const Catalog& c = catalog();
    for (uint32_t i = 0; i < c.subset_count; ++i) {
        const FileRecord& f = c.file_table[subset_index(c.subset[i])];
        if (f.disk_number() == disk && !f.is_member() && is_id_entry(f) && f.parent == 0) return &f;
    }
    return nullptr;
}

void cover_heading(ColumnRun& run, uint32_t disk_index) {
    const Catalog& c = catalog();
    const DiskRecord* disk = disk_index < c.disk_count ? &c.disk_table[disk_index] : nullptr;
    // With no such disk nothing is printed, and heading_lines keeps the 0 that column_page_heading
    // set.
    if (!disk) return;
    // K stands for 1000 bytes here, rounded down: 1457664 bytes show as 1457K.
    framed_line(run, format("%11s  %ldK,  %ldK free", printable_text(disk->name).c_str(),
                            static_cast<long>(disk->total_bytes / 1000),
                            static_cast<long>(disk->free_bytes / 1000)));
    std::string counts = date_indexed_text(disk->date_indexed) + format("  %d files", disk->files);
    if (disk->subdirs != 0) counts += format(",  %d subdirs", disk->subdirs);
    framed_line(run, counts);
    framed_line(run, "");
    // Has to equal the framed lines written above, because rows() subtracts it from the page
    // length. A disk comment adds two more, so a page of 60 lines keeps 57 rows without a comment
    // and 55 with one.
    run.heading_lines = 3;
    const FileRecord* id = disk_id_entry(disk_index);
    if (id && id->comment && *id->comment) {
        framed_line(run, printable_text(id->comment));
        framed_line(run, "");
        run.heading_lines += 2;
    }
}

// The title naming the disk is built in the caller's buffer, so the pointer returned stays valid
// only as long as that string lives unchanged; the other titles are literals.
const char* column_title(int mode, std::string& buffer) {
    switch (mode) {
        case kColumnsNotBackedUp: {
            const Catalog& c = catalog();
            const uint32_t d = selection_criteria().backup_disk;
            buffer = format(" Files on %s without current backups",
                            d < c.disk_count ? c.disk_table[d].name : "");
            return buffer.c_str();
        }
        case kColumnsDuplicates:
            return " Duplicate Files";
        case kColumnsUnique:
            return " Unique Files";
        default:
            return " File Listing";
    }
}

// On paper: the printer's pause, nothing before the first page, a form feed, or
// the bottom margin (the page before is always full); then the top margin.
void advance_paper(const ColumnRun& run) {
    // The pause takes precedence over form feeds and margins. The test for the first page works
    // because column_page_heading raises page_counter only after the heading is out.
    const Settings& s = settings();
    if (output_target().destination == 'P' && s.pause_at_page_breaks)
        ready_printer();
    else if (run.page_counter == 1)
        ;
    else if (s.use_form_feeds)
        write_char('\f', kToOutput);
    else
        empty_lines(s.bottom_margin, kToOutput);
    empty_lines(s.top_margin, kToOutput);
}

// The column headings of every column, cut or filled to cw, two blanks apart.
std::string column_headings_row(const ColumnRun& run) {
    std::string one = column_heading_text(run.listing.volume_column);
    // The padding makes each heading start where its column does: with cw 38 the second one begins
    // at offset 40, as the cells in print_column_page do.
    one.resize(static_cast<size_t>(std::max(run.geometry.cw, 0)), ' ');
    std::string row;
    for (int c = 0; c < run.geometry.columns; ++c) {
        if (c > 0) row += "  ";
        row += one;
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

void listing_heading(ColumnRun& run) {
    const Settings& s = settings();
    const int margin = output_target().left_margin;
    std::string title;
    write_spaces(margin, run.dest);
    write_string(heading_line(column_title(run.mode, title), run.page_counter, run.geometry.tw),
                 run.dest);
    newline(run.dest);
    // The count grows with each line written below, since rows() takes it off the page length. On
    // paper with one blank line in both settings the heading takes 4 lines; on the screen it takes
    // 2.
    run.heading_lines = 1;
    if (!run.screen) {
        empty_lines(s.blank_lines_between_headers, run.dest);
        run.heading_lines += s.blank_lines_between_headers;
    }
    write_spaces(margin, run.dest);
    write_string(column_headings_row(run), run.dest);
    newline(run.dest);
    run.heading_lines += 1;
    if (!run.screen) {
        empty_lines(s.blank_lines_after_headers, run.dest);
        run.heading_lines += s.blank_lines_after_headers;
    }
}

}  // namespace

void frame_piece(const std::string& bytes, const ColumnRun& run) {
    send_bytes(bytes, run.screen, true);
}

void column_page_heading(ColumnRun& run, uint32_t disk) {
    const PrinterDefinition& d = printer_definition();
    const bool covers = run.mode == kDiskCovers;
    if (covers) {
        // With no advance string in the printer definition nothing after a cover moves the paper
        // on, so the printer is made ready before each one.
        if (output_target().destination == 'P' && d.cover_page_advance.empty()) ready_printer();
        frame_edge(run, d.box_upper_left, d.box_upper_right);
    } else if (!run.screen && output_target().headers) {
        // Without headers no page advance or margin is written either, so the rows of successive
        // pages follow each other directly.
        advance_paper(run);
    }
    run.page->start_page();
    // Cleared even when no heading follows, so that a page without headers uses its full length
    // for rows.
    run.heading_lines = 0;
    if (output_target().headers) {
        if (covers)
            cover_heading(run, disk);
        else
            listing_heading(run);
    }
    ++run.page_counter;
}

bool print_column_page(ColumnRun& run) {
    const PrinterDefinition& d = printer_definition();
    const bool covers = run.mode == kDiskCovers;
    const int cw = std::max(run.geometry.cw, 0);
    const int indent = wrap_indentation();
    const int margin = output_target().left_margin;
    // Sets the columns back to their starts; next_line then moves them on by one line per row.
    run.page->begin_rows();
    bool aborted = false;
    std::string row;                      // one buffer for every row of the page
    std::vector<platform::Glyph> glyphs;  // the glyphs of the row's host text
    row.reserve(static_cast<size_t>(run.columns_in_use) * static_cast<size_t>(cw + 2));
    for (int r = 0; r < run.rows() && !aborted; ++r) {
        row.clear();
        glyphs.clear();
        for (int c = 0; c < run.columns_in_use; ++c) {
            bool continued = false;
            std::span<const platform::Glyph> line_glyphs;
            std::string_view part = run.page->next_line(c, continued, line_glyphs);
            // A cell is the column plus its gap, so column c starts at c x (cw + 2): with cw 38
            // the cells end at 40 and 80.
            const size_t cell_end = row.size() + static_cast<size_t>(cw + 2);
            if (continued) row.append(static_cast<size_t>(indent), ' ');
            // The indentation has already used part of the cell: 40 places less an indent of 3
            // leave 37. The comparison keeps the subtraction from wrapping around when the indent
            // alone exceeds the cell, in which case the resize below trims it.
            part = part.substr(0, cell_end > row.size() ? cell_end - row.size() : 0);
            row.append(part);
            // Takes the text after the cut, so that only the glyphs belonging to what is really in
            // the row are added.
            append_glyphs(glyphs, part, line_glyphs);
            row.resize(cell_end, ' ');
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (covers) {
            framed_line(run, row, glyphs);
        } else {
            write_spaces(margin, run.dest);
            write_string(row, run.dest, glyphs);
            newline(run.dest);
        }
        // Leaves with aborted still false, so a true result means the user stopped it; a caller
        // has to ask stream_error itself to learn of a failed write.
        if (stream_error()) break;
        aborted = abort_printing_asked();
    }
    if (covers) {
        // Also reached after an abort, so a cover that was cut short still gets its bottom edge.
        frame_edge(run, d.box_lower_left, d.box_lower_right);
        const std::string& advance = d.cover_page_advance;
        // An advance of one NUL byte stands for no advance at all. The string is built with a
        // length because the literal "\0" would compare as an empty string.
        if (!run.screen && advance != std::string(1, '\0')) {
            if (!output_target().postscript) {
                send_bytes(advance, false, false);
            } else {
                // Text is being written inside an open PostScript string. This closes it with ")
                // L", puts the advance outside any string, and opens a new one for the text that
                // follows.
                stream_raw(") L\n");
                for (char c : advance) ps_char(c);
                stream_raw("\n(");
            }
        }
    }
    return aborted;
}

}  // namespace tv
