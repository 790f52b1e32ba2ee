// The page heading and the column headings of the listings.
#include <algorithm>
#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/program.h"
#include "core/settings.h"
#include "output/date_text.h"
#include "output/listing/listing.h"
#include "output/output.h"
#include "output/selection/selection_criteria.h"

namespace tv {
namespace {

// The numeric dates of today_text are one character shorter than this form, which is why
// column_heading_text adds a blank for this style.
constexpr int kDateStyleMonthName = 3;  // "01-Jan-87"

void empty_lines(int n) {
    for (int i = 0; i < n; ++i) newline(kToOutput);
}

// On paper: moves to the next page, by the printer's pause, a form feed or
// filler lines, then the top margin.
void advance_paper(int lines_used, int page_counter) {
    const Settings& s = settings();
    int filler = 0;
    // The order of the tests matters. The pause is tested before the first-page case, so a paused
    // printer asks for its first sheet too; without the pause, page 1 gets no feed and only the
    // top margin is written.
    if (output_target().destination == 'P' && s.pause_at_page_breaks)
        ready_printer();
    else if (page_counter == 1)
        filler = 0;
    else if (s.use_form_feeds)
        write_char('\f', kToOutput);
    else
        filler = std::max(0, s.paper_length - s.top_margin - lines_used);
    // lines_used leaves out the top margin, so the filler subtracts it separately. With a paper
    // length of 66, a margin of 3 and 60 lines used, the filler is 3, which completes the sheet (3
    // + 60 + 3), and 3 more lines open the next one. An overfull page gets no filler.
    empty_lines(filler + s.top_margin);
}

std::string today_text() {
    const Program& p = program();
    char text[32];
    // Two-digit years throughout: after 1999 "year - 1900" would need three.
    if (settings().date_style == kDateStyleMonthName) {
        // Padding the day to three places keeps a blank between the title and the date: 5 January
        // 1987 gives "  5-Jan-87".
        std::snprintf(text, sizeof text, "%3u-%.3s-%2u", p.day, month_abbreviation(p.month),
                      p.year % 100u);
    } else {
        DateNumbers d = date_numbers(p.day, p.month, p.year);
        std::snprintf(text, sizeof text, "%3u/%2u/%2u", d.first, d.second, d.third);
    }
    return text;
}

std::string database_base_name() {
    NameParts parts = split_path(program().database_name);
    std::string name = parts.base + parts.ext;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return name;
}

const char* listing_title(int mode) {
    // Static because the caller receives a pointer into it; the next call for kNotBackedUp
    // overwrites the text. The titles start with a blank since heading_line joins them directly to
    // the database name.
    static std::string backup_title;
    switch (mode) {
        case kNotBackedUp: {
            const Catalog& c = catalog();
            uint32_t d = selection_criteria().backup_disk;
            backup_title = std::string(" Unbacked up files on ") +
                           (d < c.disk_count ? c.disk_table[d].name : "");
            return backup_title.c_str();
        }
        case kDuplicateFiles:
            return " Duplicate File Listing";
        case kUniqueFiles:
            return " Unique File Listing";
        default:
            return " File Listing";
    }
}

}  // namespace

void page_heading(int& lines_used, int& page_counter, const char* title, bool screen) {
    const OutputTarget& t = output_target();
    const int dest = screen ? kToScreen : kToOutput;
    if (screen) clear_screen();
    // Without headers nothing is written or fed, but the counter still advances, because
    // page_prompt works out from it whether there is an earlier page to go back to.
    if (!t.headers) {
        lines_used = 0;
        ++page_counter;
        return;
    }
    if (!screen) advance_paper(lines_used, page_counter);
    write_spaces(t.left_margin, dest);
    write_text(heading_line(title, page_counter, t.line_width).c_str(), dest);
    newline(dest);
    lines_used = 1;
    if (!screen) {
        empty_lines(settings().blank_lines_between_headers);
        lines_used += settings().blank_lines_between_headers;
    }
    // Indents the line that follows the heading, so the caller writes its column headings without
    // adding the margin itself.
    write_spaces(t.left_margin, dest);
    ++page_counter;
}

void column_headings(ListingState& st, bool screen) {
    const Settings& s = settings();
    page_heading(st.lines_used, st.page_counter, listing_title(st.mode), screen);
    // page_heading has already set lines_used to 0 here, and first_line keeps its value.
    if (!output_target().headers) return;
    st.first_line = true;
    const int dest = screen ? kToScreen : kToOutput;
    write_text(column_heading_text(st.volume_column).c_str(), dest);
    newline(dest);
    // Adds to the count begun by page_heading. With one blank line configured in both places,
    // paper ends at 4 lines used and the screen at 2, as the screen gets no blank lines.
    st.lines_used += 1;
    if (!screen) {
        empty_lines(s.blank_lines_after_headers);
        st.lines_used += s.blank_lines_after_headers;
    }
}

std::string heading_line(const char* title, int page_counter, int width) {
    std::string heading = database_base_name() + (title ? title : "") + today_text();
    for (char& c : heading) c = printable(c);
    // "page" and the number end at the width; a long name gives way to them.
    heading.resize(static_cast<size_t>(std::max(0, width - 8)), ' ');
    char page[16];
    // Takes 8 characters up to page 9999: at width 80 the text before it is cut or padded to 72,
    // and page 12 adds "page  12".
    std::snprintf(page, sizeof page, "page%4d", page_counter);
    return heading + page;
}

// Each piece depends on the setting of its column, so a change in a column's width needs the same
// change here. The time has a heading only together with the date, and showing seconds widens that
// heading from 17 to 20 characters.
std::string column_heading_text(bool volume_column) {
    const Settings& s = settings();
    std::string h = "  File name ";
    if (s.show_duplicate) h += ' ';
    if (s.show_size) h += "    Size";
    if (s.show_date && s.show_time)
        h += s.show_seconds ? "     Last updated   " : "    Last updated ";
    else if (s.show_date)
        h += "   Updated";
    if (s.show_date && s.date_style == kDateStyleMonthName) h += ' ';
    if (volume_column) h += "  Disk volume";
    if (s.show_subdir) h += " Subdirectory";
    return h;
}

}  // namespace tv
