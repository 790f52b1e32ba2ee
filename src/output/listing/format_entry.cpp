// The layout of one entry of the file listing.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/catalog.h"
#include "core/host_text.h"
#include "core/settings.h"
#include "output/date_text.h"
#include "output/listing/listing.h"
#include "output/long_name_fields.h"
#include "output/output_target.h"

namespace tv {
namespace {

constexpr int kDateStyleMonthName = 3;  // "01-Jan-87"

void append_printable(std::string& out, const char* text) {
    for (const char* p = text; *p; ++p) out += printable(*p);
}

// The fixed columns of a file, laid out in a buffer of their own and added to
// the entry in one piece.
class Columns {
  public:
    // A field as printf's "%-Ns" (left) or "%Ns" would give it: never cut, filled
    // with blanks to the width.
    void text(std::string_view t, size_t width, bool left) {
        const size_t fill = width > t.size() ? width - t.size() : 0;
        if (!left) blanks(fill);
        for (char c : t) put(printable(c));
        if (left) blanks(fill);
    }
    // A number as "%Nu" (blank-filled) or "%0Nu" (zero-filled) would give it.
    void number(unsigned long value, size_t width, char fill = ' ') {
        if (width == 2 && value < 100) {  // the fields of dates and times
            put(value >= 10 ? static_cast<char>('0' + value / 10) : fill);
            put(static_cast<char>('0' + value % 10));
            return;
        }
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const size_t n = static_cast<size_t>(end - digits);
        for (size_t i = n; i < width; ++i) put(fill);
        for (size_t i = 0; i < n; ++i) put(digits[i]);
    }
    void put(char c) {
        if (n_ < sizeof buf_) buf_[n_++] = c;
    }
    void blanks(size_t count) {
        for (; count > 0; --count) put(' ');
    }
    size_t size() const { return n_; }
    void append_to(std::string& out) const { out.append(buf_, n_); }

  private:
    // The widest columns: a name and extension of 12, the flag, a size of ten
    // digits, a date of nine and a time of eight with their blanks.
    char buf_[64];
    size_t n_ = 0;
};

// A record's short field (a name or an extension), which may fill its array.
std::string_view field(const char* text, size_t size) {
    size_t n = 0;
    while (n < size && text[n]) ++n;
    return {text, n};
}

bool has_text(const char* t) {
    return t && *t;
}

// Name, duplicate flag, size, date and time of a file or member.
void lay_out_file_columns(const ListingState& st, Columns& out) {
    const Settings& s = settings();
    const FileRecord& f = *st.current.file;
    std::string_view name = field(f.name, sizeof f.name), ext = field(f.ext, sizeof f.ext);
    if (s.file_name_style == 1) {
        out.text(name, 0, true);
        out.put('.');
        out.text(ext, 0, true);
        if (out.size() < 12) out.blanks(12 - out.size());
    } else {
        out.text(name, 9, true);
        out.text(ext, 3, true);
    }
    if (s.show_duplicate) {
        bool same = st.previous && std::strcmp(st.previous->name, f.name) == 0 &&
                    std::strcmp(st.previous->ext, f.ext) == 0;
        out.put(same ? '*' : ' ');
    }
    if (s.show_size) out.number(f.size, 8);
    if (!s.show_date) return;
    out.blanks(2);
    if (s.date_style == kDateStyleMonthName) {
        out.number(static_cast<unsigned>(date_day(f.date)), 2);
        out.put('-');
        out.text(field(month_abbreviation(date_month(f.date)), 3), 0, true);
        out.put('-');
        out.number(static_cast<unsigned>(date_year(f.date) % 100), 2);
    } else {
        DateNumbers d = date_numbers(f.date);
        out.number(static_cast<unsigned>(d.first), 2);
        out.put('/');
        out.number(static_cast<unsigned>(d.second), 2);
        out.put('/');
        out.number(static_cast<unsigned>(d.third), 2);
    }
    if (!s.show_time) return;
    out.blanks(2);
    out.number(static_cast<unsigned>(time_hour(f.time)), 2);
    out.put(':');
    out.number(static_cast<unsigned>(time_minute(f.time)), 2, '0');
    if (!s.show_seconds) return;
    out.put(':');
    out.number(static_cast<unsigned>(time_second(f.time)), 2, '0');
}

void file_columns(const ListingState& st, std::string& text) {
    Columns out;
    lay_out_file_columns(st, out);
    out.append_to(text);
}

// The fixed columns of an .ID entry: "Volume label" and the disk name, or
// "Subdirectory" and the path, filled to the fixed-column width.
void id_columns(const ListingState& st, std::string& out) {
    const Settings& s = settings();
    const FileRecord& f = *st.current.file;
    int w = fixed_column_width();
    const char* label = f.parent == 0 ? "Volume label" : "Subdirectory";
    const char* text = "";
    bool label_first;
    bool column_elsewhere;
    if (f.parent == 0) {
        text = st.current.disk ? st.current.disk->name : "";
        label_first = w > 23 || st.volume_column;
        column_elsewhere = st.volume_column;
    } else {
        const char* path = subdir_path(f.parent);
        text = path ? path : "";
        label_first = std::strlen(text) + 12 < static_cast<size_t>(w) || s.show_subdir;
        column_elsewhere = s.show_subdir;
    }
    if (label_first) {
        out += label;
        w -= 12;
    }
    if (!column_elsewhere) {
        if (label_first) {
            out += ' ';
            --w;
        }
        if (w > 0) {
            std::string cell;
            append_printable(cell, text);
            cell.resize(static_cast<size_t>(w), ' ');
            out += cell;
        }
        w = 0;
    }
    if (w > 0) out.append(static_cast<size_t>(w), ' ');
}

}  // namespace

int fixed_column_width() {
    const Settings& s = settings();
    int w = 12;
    if (s.show_duplicate) w += 1;
    if (s.show_size) w += 8;
    if (s.show_date) {
        w += s.date_style == kDateStyleMonthName ? 11 : 10;
        if (s.show_time) {
            w += 7;
            if (s.show_seconds) w += 3;
        }
    }
    return w;
}

bool load_entry(ListingState& st, int position) {
    const Catalog& c = catalog();
    if (position < 0 || std::cmp_greater_equal(position, c.subset_count)) return false;
    uint32_t index = subset_index(c.subset[position]);
    if (index >= c.file_count) return false;
    ListingEntry& e = st.current;
    e.position = position;
    e.index = index;
    e.file = &c.file_table[index];
    e.member = e.file->is_member();
    e.container = container_of(index);
    e.disk = disk_of(*e.file);
    st.previous_index = -1;
    st.previous = nullptr;
    if (position > 0) {
        uint32_t p = subset_index(c.subset[position - 1]);
        if (p < c.file_count) {
            st.previous_index = p;
            st.previous = &c.file_table[p];
        }
    }
    return true;
}

void prefetch_entry(int position) {
    const Catalog& c = catalog();
    if (position < 0 || std::cmp_greater_equal(position, c.subset_count)) return;
    uint32_t index = subset_index(c.subset[position]);
    if (index >= c.file_count) return;
    const FileRecord& f = c.file_table[index];
    for (const char* t : {f.comment, f.category})
        if (t)
            for (int line = 0; line < 3; ++line) __builtin_prefetch(t + line * 64);
    if (const char* p = container_path(index)) __builtin_prefetch(p);
}

int format_entry(ListingState& st) {
    const Settings& s = settings();
    EntryBuffer& e = st.entry;
    e.clear();
    e.line_width = output_target().line_width;
    const FileRecord& f = *st.current.file;
    const bool comment_first = s.comments_first != 0;
    const char* first = comment_first ? f.comment : f.category;
    const char* second = comment_first ? f.category : f.comment;
    const bool first_on = comment_first ? s.show_comment : s.show_category;
    const bool second_on = comment_first ? s.show_category : s.show_comment;

    if (is_id_entry(f))
        id_columns(st, e.text);
    else
        file_columns(st, e.text);
    if (st.volume_column) {
        const char* disk = st.current.disk ? st.current.disk->name : "";
        Columns out;
        out.blanks(2);
        out.text(std::string_view(disk, strnlen(disk, sizeof st.current.disk->name)), 11, true);
        out.append_to(e.text);
    }
    if (e.text.size() > static_cast<size_t>(e.line_width))
        e.text.resize(static_cast<size_t>(e.line_width));

    // The text part: path, archive, long name, comment and category.  With long
    // names shown, the path and the archive are spelt as on the medium, and the
    // file's own long name follows the archive.
    const bool long_names = long_names_shown();
    // On the screen they keep every character (core/host_text.h: the screen's
    // form); files and printers get code page 437.
    const bool glyphs = long_names && to_screen();
    auto host = [glyphs](const char* bytes) {
        return glyphs ? host_text_screen(bytes) : ScreenText{host_text_cp437(bytes), {}};
    };
    int lines = 0;
    if (s.show_subdir) {
        if (glyphs)
            lines += append_field(e, screen_path(st.current.index), kNoDelimiter, true, false, true,
                                  s.subdir_width, 0);
        else if (long_names)
            lines += append_field(e, listed_path(st.current.index).c_str(), kNoDelimiter, true,
                                  false, true, s.subdir_width, 0);
        else
            lines += append_field(e, container_path(st.current.index), kNoDelimiter, true, false,
                                  true, s.subdir_width, 0);
    }
    const bool first_shown = has_text(first) && first_on;
    const bool second_shown = has_text(second) && second_on;
    if (s.show_archive && (st.current.member || first_shown || second_shown)) {
        ScreenText archive;
        if (st.current.member && st.current.container) {
            const FileRecord& a = *st.current.container;
            if (long_names && a.long_name)
                archive = host(a.long_name);
            else
                archive.bytes = std::string(a.name) + "." + a.ext;
        }
        lines += append_field(e, archive, s.archive_delimiter, true, false, true, s.archive_width,
                              lines);
    }
    if (long_names && f.long_name)
        lines += append_field(e, host(f.long_name), kNoDelimiter, true, false, true, 0, lines);
    if (first_shown || second_shown)
        lines += append_field(e, first, s.first_text_delimiter, first_on, s.texts_on_new_line, true,
                              s.text_width, lines);
    if (second_shown)
        lines += append_field(e, second, kNoDelimiter, true, s.texts_on_new_line, true, 0, lines);
    return 1 + lines;
}

}  // namespace tv
