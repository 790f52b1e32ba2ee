/*
 * Builds one delimited line per catalog entry and writes it to a destination. export_fields
 * collects the leading fields in a FieldLine, with place_fields adding volume, path and archive,
 * and returns them as a string. write_export_record sends that string out, then appends category,
 * comment and long names through write_export_text, which writes its own separator first. The
 * settings decide which fields exist, and both entry kinds must follow them alike so that columns
 * stay aligned. Quote and separator characters come from the shared output target.
 */
#include "output/export_record.h"

#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/date_text.h"
#include "output/long_name_fields.h"
#include "output/output_target.h"

namespace tv {
namespace {

// Control bytes of damaged or hostile records would break the line apart.
char printable(char c) {
    // Compared as unsigned so that characters from 128 up, negative in a signed char, are not
    // taken for control bytes. Tabs pass unchanged.
    unsigned char u = static_cast<unsigned char>(c);
    return (u < 32 && u != '\t') ? '?' : c;
}

void append_text(std::string& line, const char* text) {
    for (const char* p = text ? text : ""; *p; ++p) line += printable(*p);
}

// Builds fields 1 to 10.  keep marks the end of the last separator written: the
// trailing blanks removed at the end never reach back into a field boundary, so
// a blank separator does not lose fields.
class FieldLine {
  public:
    FieldLine() : t_(output_target()) {}
    void quoted(const char* text) {
        line_ += t_.quote;
        append_text(line_, text);
        line_ += t_.quote;
    }
    void sep() {
        line_ += t_.separator;
        // Trimming in done() stops here, even when the separator itself is a blank.
        keep_ = line_.size();
    }
    void number(unsigned long v) {
        char text[24];
        std::snprintf(text, sizeof text, "%lu", v);
        line_ += text;
    }
    void raw(const char* text) { append_text(line_, text); }
    std::string done() {
        size_t end = line_.size();
        while (end > keep_ && line_[end - 1] == ' ') --end;
        line_.resize(end);
        return line_;
    }

  private:
    const OutputTarget& t_;
    std::string line_;
    size_t keep_ = 0;
};

bool same_name(const FileRecord& a, const FileRecord& b) {
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.ext, b.ext) == 0;
}

// Fields 8 to 10, the same for files and .ID entries.
void place_fields(FieldLine& line, uint32_t index, const FileRecord& f) {
    const Settings& s = settings();
    if (s.show_volume) {
        line.sep();
        const DiskRecord* d = disk_of(f);
        char name[16];
        // Padded and cut to 11 characters, so the text with quotes and terminator takes 14 of the
        // 16 bytes. A file without a disk record gets 11 blanks between the quotes.
        std::snprintf(name, sizeof name, "\"%-11.11s\"", d ? d->name : "");
        line.raw(name);
    }
    if (s.show_subdir) {
        line.sep();
        line.quoted(container_path(index));
    }
    if (s.show_archive) {
        line.sep();
        // A member whose container is not found still writes a quoted empty field.
        const FileRecord* archive = f.is_member() ? container_of(index) : nullptr;
        if (f.is_member()) {
            std::string text = archive ? std::string(archive->name) + "." + archive->ext : "";
            line.quoted(text.c_str());
        } else if (output_target().quote_all) {
            line.raw("\"\"");
        }
    }
}

}  // namespace

void write_export_text(const char* text, int dest) {
    const OutputTarget& t = output_target();
    write_char(static_cast<unsigned char>(t.separator), dest);
    // The separator is already out, so an empty or null text still counts as a field.
    if (!text || !*text) {
        if (t.quote_all) write_text("\"\"", dest);
        return;
    }
    bool quoted = t.quote_all || std::strchr(text, t.separator) || std::strchr(text, '"');
    if (quoted) write_char('"', dest);
    for (const char* p = text; *p; ++p) {
        // Doubles an inner quote: a"b is written as "a""b".
        if (quoted && *p == '"') write_char('"', dest);
        write_char(static_cast<unsigned char>(printable(*p)), dest);
    }
    if (quoted) write_char('"', dest);
}

std::string export_fields(uint32_t index, int previous) {
    const Settings& s = settings();
    const FileRecord& f = file_at(index);
    FieldLine line;
    bool id_entry = is_id_entry(f);
    // An .ID entry has no values for these fields but writes their separators, so later fields
    // keep their place. Size, date, time and seconds together give 1 + 3 + 2 + 1 = 7 empty fields.
    // A field added to the file branch needs its separator here too.
    if (id_entry) {
        line.quoted("");
        line.sep();
        line.quoted(".ID");
        if (s.show_duplicate) line.sep();
        if (s.show_size) line.sep();
        if (s.show_date) {
            for (int i = 0; i < 3; ++i) line.sep();
            if (s.show_time) {
                line.sep();
                line.sep();
                if (s.show_seconds) line.sep();
            }
        }
    } else {
        line.quoted(f.name);
        line.sep();
        line.quoted(f.ext);
        if (s.show_duplicate) {
            line.sep();
            // The sign is tested before the cast, since -1 would become a huge index.
            bool dup = previous >= 0 && same_name(file_at(static_cast<uint32_t>(previous)), f);
            // When this is the last field, done() trims the blank away and leaves the field empty.
            line.raw(dup ? "*" : " ");
        }
        if (s.show_size) {
            line.sep();
            line.number(f.size);
        }
        if (s.show_date) {
            DateNumbers d = date_numbers(f.date);
            for (int v : {d.first, d.second, d.third}) {
                line.sep();
                line.number(static_cast<unsigned long>(v));
            }
            if (s.show_time) {
                line.sep();
                line.number(static_cast<unsigned long>(time_hour(f.time)));
                line.sep();
                line.number(static_cast<unsigned long>(time_minute(f.time)));
                if (s.show_seconds) {
                    line.sep();
                    line.number(static_cast<unsigned long>(time_second(f.time)));
                }
            }
        }
    }
    place_fields(line, index, f);
    return line.done();
}

void write_export_record(uint32_t index, int previous, int dest) {
    const Settings& s = settings();
    const FileRecord& f = file_at(index);
    std::string line = export_fields(index, previous);
    for (char c : line) write_char(static_cast<unsigned char>(c), dest);
    const char* first = s.comments_first ? f.comment : f.category;
    const char* second = s.comments_first ? f.category : f.comment;
    // The switches are swapped together with the texts, so each text keeps its own setting
    // whichever comes first.
    bool first_on = s.comments_first ? s.show_comment : s.show_category;
    bool second_on = s.comments_first ? s.show_category : s.show_comment;
    if (first_on) write_export_text(first, dest);
    if (second_on) write_export_text(second, dest);
    if (long_names_shown()) {
        write_export_text(export_long_name(index).c_str(), dest);
        write_export_text(export_long_path(index).c_str(), dest);
    }
    newline(dest);
}

}  // namespace tv
