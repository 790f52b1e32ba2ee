#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/host_text.h"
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

// Copies n characters as printable() gives them, sixteen at a time in a vector
// register (comments run to 1,023 characters).
void copy_printable(const char* from, size_t n, char* to) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    auto copy16 = [&](size_t i) {
        Bytes v;
        std::memcpy(&v, from + i, sizeof v);
        const Bytes control = reinterpret_cast<Bytes>(v < 32);  // all ones at control bytes
        v = (v & ~control) | (control & static_cast<unsigned char>('?'));
        std::memcpy(to + i, &v, sizeof v);
    };
    if (n < sizeof(Bytes)) {
        for (size_t i = 0; i < n; ++i) to[i] = printable(from[i]);
        return;
    }
    for (size_t i = 0; i + sizeof(Bytes) <= n; i += sizeof(Bytes)) copy16(i);
    copy16(n - sizeof(Bytes));  // the tail, overlapping what is done
}

// Wraps the field's text from rest onwards into the entry's lines.  false when
// from_prefix and the lines would reach the end of the text placed (the decisions
// below depend on more of it than is there).
bool wrap_field(EntryBuffer& e, size_t rest, int line_width, int indent, bool may_wrap,
                bool from_prefix, int& ind, int& left, int& added, bool& own_line) {
    bool split = false;  // this field has made a line break of its own
    while (true) {
        size_t blanks = rest;
        while (blanks < e.text.size() && e.text[blanks] == ' ') ++blanks;
        e.text.erase(rest, blanks - rest);
        const int before = static_cast<int>(rest - e.line_start);
        const int remaining = static_cast<int>(e.text.size() - rest);
        const int room = line_width - before - ind;
        if (from_prefix && remaining <= room) return false;
        if (before + remaining + ind <= line_width) break;
        if (!may_wrap || left <= 0) {
            e.cut(rest + static_cast<size_t>(std::max(0, room)));
            break;
        }
        // The last blank in reach, after the line's first character.
        int k = std::min(room, remaining - 1);
        if (k >= 1) {
            const char* first = e.text.data() + rest + 1;
            const void* blank = memrchr(first, ' ', static_cast<size_t>(k));
            k = blank ? static_cast<int>(static_cast<const char*>(blank) - first) + 1 : 0;
        }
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
            e.cut(rest);
            break;
        } else {
            // One word longer than the line: split it at the line's end, never
            // between the two columns of a wide character.
            size_t at = rest + static_cast<size_t>(room);
            if (!e.glyphs.empty() && e.text[at] == kGlyphFill) --at;
            e.start_continuation(at);
            split = true;
        }
        rest = e.line_start;
        ind = indent;
        --left;
        ++added;
    }
    return true;
}

}  // namespace

std::string printable_text(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) out += printable(*p);
    return out;
}

void EntryBuffer::cut(size_t at) {
    if (glyphs.empty())
        text.resize(at);
    else
        cut_screen_text(text, glyphs, at);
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
    cut(at);
    line_start = text.rfind(kWrapMarker) == std::string::npos ? 0 : text.rfind(kWrapMarker) + 1;
}

namespace {

// Both forms of append_field: screen, when not null, is the text in the screen's
// form (text points at its bytes), copied as it is with its glyphs.
int place_field(EntryBuffer& e, const char* text, const ScreenText* screen, int delimiter,
                bool enabled, bool new_line, bool may_wrap, int width, int lines_so_far) {
    const Settings& s = settings();
    const int line_width = e.line_width;
    const int indent = s.wrap_indent;
    int left = s.max_wrapped_lines - lines_so_far;
    if (!enabled || left < 0) return 0;
    int ind = lines_so_far > 0 ? indent : 0;
    int added = 0;

    char open, close;
    brackets(delimiter, open, close);
    const bool empty = !text || !*text;
    if (empty) {
        if (new_line || width == 0) return 0;
        open = close = 0;
    }

    e.text += "  ";
    if (line_width - e.line_length() - ind <= 0) {
        // The line is full: cut it where it ends and give the field its own line.
        e.cut(e.line_start + static_cast<size_t>(std::max(0, line_width - ind)));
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
    const bool fixed_width = width > 0;
    if (fixed_width) may_wrap = false;

    // A long text (comments run to 1,023 characters) is first placed from a prefix
    // longer than the lines left (this one and `left` more) can show; should the
    // lines reach the prefix's end (long runs of blanks), the whole text is placed
    // instead.
    const size_t prefix = static_cast<size_t>(left + 1) * static_cast<size_t>(line_width + 2);
    size_t len = empty ? 0 : strnlen(text, prefix + 1);
    bool from_prefix = !fixed_width && len > prefix;
    // A fixed width may take more than the prefix: its text is measured whole.
    if (len > prefix && !from_prefix) len = std::strlen(text);

    const size_t start = e.text.size(), start_line = e.line_start;
    const int start_left = left, start_added = added, start_ind = ind;
    const bool start_own_line = own_line;
    while (true) {
        size_t rest = start;  // the start of the field's text not yet placed
        if (len > 0) {
            // The brackets and the text, cut or filled with blanks to the field's
            // length (a prefix has no closing bracket: the lines end before it).
            const size_t placed = from_prefix ? prefix : len;
            const size_t total =
                fixed_width
                    ? static_cast<size_t>(width)
                    : std::min<size_t>(placed + (open ? 1 : 0) + (close && !from_prefix ? 1 : 0),
                                       1 << 20);
            e.text.resize(rest + total, ' ');
            char* out = e.text.data() + rest;
            size_t n = 0;
            if (open && n < total) out[n++] = open;
            const size_t take = std::min(placed, total - n);
            if (screen) {
                std::memcpy(out + n, text, take);
                append_glyphs(e.glyphs, std::string_view(text, take), screen->glyphs);
            } else {
                copy_printable(text, take, out + n);
            }
            n += take;
            if (close && !from_prefix && n < total) out[n++] = close;
        }
        if (wrap_field(e, rest, line_width, indent, may_wrap, from_prefix, ind, left, added,
                       own_line))
            break;
        // The prefix ran out: start again with the whole text.
        e.cut(start);
        e.line_start = start_line;
        left = start_left;
        added = start_added;
        ind = start_ind;
        own_line = start_own_line;
        from_prefix = false;
        len = std::strlen(text);
    }
    return added;
}

}  // namespace

int append_field(EntryBuffer& e, const char* text, int delimiter, bool enabled, bool new_line,
                 bool may_wrap, int width, int lines_so_far) {
    return place_field(e, text, nullptr, delimiter, enabled, new_line, may_wrap, width,
                       lines_so_far);
}

int append_field(EntryBuffer& e, const ScreenText& text, int delimiter, bool enabled, bool new_line,
                 bool may_wrap, int width, int lines_so_far) {
    // Without glyphs it is plain text, and taken as such.
    return place_field(e, text.bytes.c_str(), text.glyphs.empty() ? nullptr : &text, delimiter,
                       enabled, new_line, may_wrap, width, lines_so_far);
}

}  // namespace tv
