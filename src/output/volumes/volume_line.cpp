// The heading and the line of one disk in the volume listing.
#include <cstdio>
#include <string>

#include "console/screen.h"
#include "core/settings.h"
#include "output/date_text.h"
#include "output/listing/entry_buffer.h"
#include "output/listing/listing.h"
#include "output/output_target.h"
#include "output/volumes/volume_listing.h"

namespace tv {
namespace {

// Builds the two kinds of text a volume listing needs: the heading that opens a page and the line
// that describes one disk. The heading is written straight to the screen or the output and adds
// the lines it takes to the caller's count, while the disk's line is only returned as a string for
// the caller to write. The date style setting and the output target's separator decide the form of
// that line.
constexpr int kDateStyleMonthName = 3;  // "01-Jan-87"

std::string printable_name(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) out += printable(*p);
    return out;
}

}  // namespace

void vol_header(bool screen, int& page_counter, int& lines_used, bool duplicates) {
    page_heading(lines_used, page_counter,
                 duplicates ? " Duplicate Volume Listing" : " Volume Listing", screen);
    // With headers turned off the page heading is still written, but neither the column line nor
    // the blank lines are written or counted.
    if (!output_target().headers) return;
    const int dest = screen ? kToScreen : kToOutput;
    write_text("  Volume     bytes free   bytes total   files   subdirs   indexed   bootable",
               dest);
    newline(dest);
    ++lines_used;
    if (screen) return;
    for (int i = 0; i < settings().blank_lines_after_headers; ++i) newline(dest);
    lines_used += settings().blank_lines_after_headers;
}

std::string volume_line(const DiskRecord& d, bool export_record) {
    const Settings& s = settings();
    const OutputTarget& t = output_target();
    const int day = date_day(d.date_indexed), month = date_month(d.date_indexed);
    // Two-digit year: 1987 gives 87, and 2005 gives 105 % 100 = 5.
    const int year = (date_year(d.date_indexed) - 1900) % 100;
    const std::string name = printable_name(d.name);
    const char boot = printable(d.bootable);
    const auto free_bytes = static_cast<unsigned long>(d.free_bytes);
    const auto total_bytes = static_cast<unsigned long>(d.total_bytes);
    char line[160];
    if (export_record) {
        const char sep = t.separator;
        DateNumbers n = date_numbers(day, month, year);
        // An export record has no padding: the name is quoted and the date takes three fields of
        // its own, in the order date_numbers() gives.
        std::snprintf(line, sizeof line, "\"%s\"%c%lu%c%lu%c%d%c%d%c%d%c%d%c%d%c%c", name.c_str(),
                      sep, free_bytes, sep, total_bytes, sep, d.files, sep, d.subdirs, sep, n.first,
                      sep, n.second, sep, n.third, sep, boot);
    } else if (s.date_style == kDateStyleMonthName) {
        std::snprintf(line, sizeof line, "%11s%11lu%13lu%9d%9d%6d-%.3s-%2d     %c", name.c_str(),
                      free_bytes, total_bytes, d.files, d.subdirs, day, month_abbreviation(month),
                      year, boot);
    } else {
        DateNumbers n = date_numbers(day, month, year);
        // This date is 12 characters wide against 13 with a month name, so six blanks follow
        // instead of five and the bootable flag stays in the same column.
        std::snprintf(line, sizeof line, "%11s%11lu%13lu%9d%9d%6d/%2d/%2d      %c", name.c_str(),
                      free_bytes, total_bytes, d.files, d.subdirs, n.first, n.second, n.third,
                      boot);
    }
    return line;
}

}  // namespace tv
