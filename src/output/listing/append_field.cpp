#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "output/listing/entry_buffer.h"

namespace tv {
namespace {

void brackets(int delimiter, char& open, char& close) {
    static constexpr char kOpen[] = " (<[", kClose[] = " )>]";
    open = close = 0;
    if (delimiter >= kParentheses && delimiter <= kSquareBrackets) {
        open = kOpen[delimiter];
        close = kClose[delimiter];
    }
}

}  // namespace

char printable(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 ? '?' : c;
}

void EntryBuffer::start_continuation(size_t at) {
    text.insert(at, 1, kWrapMarker);
    line_start = at + 1;
}

void EntryBuffer::keep_lines(int lines) {
    size_t at = 0;
    for (int i = 0; i < std::max(lines, 1); ++i) {
        at = text.find(kWrapMarker, at);
        if (at == std::string::npos) return;
        if (i + 1 < lines) ++at;
    }
    text.resize(at);
    line_start = text.rfind(kWrapMarker) == std::string::npos ? 0 : text.rfind(kWrapMarker) + 1;
}

int append_field(EntryBuffer& e, const char* text, int delimiter, bool enabled, bool new_line,
                 bool may_wrap, int width, int lines_so_far) {
    const Settings& s = settings();
    const int line_width = e.line_width;
    const int indent = s.wrap_indent;
    int left = s.max_wrapped_lines - lines_so_far;
    if (!enabled || left < 0) return 0;
    int ind = lines_so_far > 0 ? indent : 0;
    int added = 0;

    char open, close;
    brackets(delimiter, open, close);
    size_t len = 0;
    int field_length = 0;
    if (!text || !*text) {
        if (new_line || width == 0) return 0;
        open = close = 0;
    } else {
        len = std::strlen(text);
        field_length = static_cast<int>(std::min<size_t>(len + (open ? 2 : 0), 1 << 20));
    }

    e.text += "  ";
    if (line_width - e.line_length() - ind <= 0) {
        // The line is full: cut it where it ends and give the field its own line.
        e.text.resize(e.line_start + static_cast<size_t>(std::max(0, line_width - ind)));
        new_line = true;
    }
    bool own_line = false;
    if (new_line) {
        if (left <= 0) return added;
        e.start_continuation(e.text.size());
        ind = indent;
        --left;
        ++added;
        own_line = true;
    }
    if (width > 0) {
        may_wrap = false;
        field_length = width;
    }

    size_t rest = e.text.size();  // the start of the field's text not yet placed
    if (len > 0) {
        std::string piece;
        if (open) piece += open;
        for (size_t i = 0; i < len; ++i) piece += printable(text[i]);
        if (close) piece += close;
        piece.resize(static_cast<size_t>(field_length), ' ');
        e.text += piece;
    }

    bool split = false;  // this field has made a line break of its own
    while (true) {
        size_t blanks = rest;
        while (blanks < e.text.size() && e.text[blanks] == ' ') ++blanks;
        e.text.erase(rest, blanks - rest);
        const int before = static_cast<int>(rest - e.line_start);
        const int remaining = static_cast<int>(e.text.size() - rest);
        const int room = line_width - before - ind;
        if (before + remaining + ind <= line_width) break;
        if (!may_wrap || left <= 0) {
            e.text.resize(rest + static_cast<size_t>(std::max(0, room)));
            break;
        }
        int k = std::min(room, remaining - 1);
        while (k >= 1 && e.text[rest + static_cast<size_t>(k)] != ' ') --k;
        if (k >= 1) {
            e.text[rest + static_cast<size_t>(k)] = kWrapMarker;
            e.line_start = rest + static_cast<size_t>(k) + 1;
            split = true;
        } else if (!own_line && !split) {
            // No blank in reach after other columns: the whole field moves down.
            e.start_continuation(rest);
            own_line = true;
        } else if (room <= 0) {
            // Every continuation line is as narrow as this one: nothing fits.
            e.text.resize(rest);
            break;
        } else {
            // One word longer than the line: split it at the line's end.
            e.start_continuation(rest + static_cast<size_t>(room));
            split = true;
        }
        rest = e.line_start;
        ind = indent;
        --left;
        ++added;
    }
    return added;
}

}  // namespace tv
