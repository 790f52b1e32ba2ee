/*
 * Converts host names, which may hold malformed UTF-8, into code page 437, UTF-8 or the screen's
 * column form. The three host_text functions share one loop: decode() yields a character or one
 * bad byte, and each function maps it or writes the replacement mark. The screen form keeps bytes
 * and glyphs in step, one glyph per lead in the same order, and the helpers for appending and
 * cutting rely on that order.
 */
#include "core/host_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/terminal/cp437.h"
#include "platform/terminal/glyph.h"

namespace tv {
namespace {

// One character decoded from s (not at the end): its code point and its length
// in bytes, or length 1 and valid false for a byte that starts no well-formed
// sequence (overlong forms, surrogates and values above 10FFFFh included).
struct Decoded {
    char32_t code_point;
    size_t length;
    bool valid;
};

Decoded decode(const unsigned char* s) {
    const unsigned c = s[0];
    if (c < 0x80) return {c, 1, true};
    size_t n;
    // The smallest value that needs this length; anything below it is an overlong form. C0 80
    // decodes to 0, under 80h, and is refused.
    char32_t cp, min;
    if ((c >> 5) == 0x6) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c >> 4) == 0xE) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c >> 3) == 0x1E) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return {c, 1, false};
    }
    for (size_t i = 1; i < n; ++i) {
        // The terminating NUL is no continuation byte either, so a sequence cut short by the end
        // of the text stops here and nothing past the NUL is read. Just the first byte is
        // consumed, and decoding resumes at the next.
        if ((s[i] & 0xC0) != 0x80) return {c, 1, false};
        cp = cp << 6 | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {c, 1, false};
    return {cp, n, true};
}

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string host_text_cp437(const char* bytes) {
    std::string out;
    if (!bytes) return out;
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    while (*s) {
        Decoded d = decode(s);
        s += d.length;
        // -1 stands for a character that has no byte; the test for control pictures below catches
        // it as well.
        int b =
            d.valid && !is_control(d.code_point) ? platform::unicode_to_cp437(d.code_point) : -1;
        // Code page 437 draws pictures for the control bytes; those stay out.
        if (b < 0x20 || b == 0x7F) b = kReplacementMark;
        out += static_cast<char>(b);
    }
    return out;
}

std::string host_text_utf8(const char* bytes) {
    std::string out;
    if (!bytes) return out;
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    while (*s) {
        Decoded d = decode(s);
        if (d.valid && !is_control(d.code_point))
            out.append(reinterpret_cast<const char*>(s), d.length);
        else
            out += kReplacementMark;
        // Advances after the copy, which still needs the start of the sequence.
        s += d.length;
    }
    return out;
}

ScreenText host_text_screen(const char* bytes) {
    ScreenText out;
    if (!bytes) return out;
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    bool last_glyph = false;  // the last column written holds a glyph
    while (*s) {
        Decoded d = decode(s);
        s += d.length;
        if (!d.valid || !platform::showable(d.code_point)) {
            out.bytes += kReplacementMark;
            last_glyph = false;
            continue;
        }
        const char32_t cp = d.code_point;
        const int columns = platform::char_columns(cp);
        if (columns == 0) {
            // A mark joins the character before it: a code page 437 byte becomes
            // a glyph to carry it; a second mark, or none to join, is left out.
            if (!platform::packable_mark(cp) || out.bytes.empty()) continue;
            const unsigned char before = static_cast<unsigned char>(out.bytes.back());
            // This test comes first because after a wide glyph the last byte is its fill, not a
            // character that could be turned into a lead.
            if (last_glyph) {
                platform::Glyph& g = out.glyphs.back();
                if (platform::glyph_mark(g) == 0) g = platform::make_glyph(g, cp);
            } else if (before != static_cast<unsigned char>(kReplacementMark)) {
                // The byte turns into a lead in place, so the column count is unchanged: "e" and
                // U+0301 take one column, with one glyph added.
                out.bytes.back() = kGlyphLead;
                out.glyphs.push_back(platform::make_glyph(platform::cp437_to_unicode(before), cp));
                last_glyph = true;
            }
            continue;
        }
        const int b = platform::unicode_to_cp437(cp);
        // Values below 20h and 7Fh are pictures that share their bytes with controls, among them
        // kGlyphLead and kGlyphFill, so such characters travel as glyphs.
        if (b >= 0x20 && b != 0x7F) {
            out.bytes += static_cast<char>(b);
            last_glyph = false;
            continue;
        }
        out.bytes += kGlyphLead;
        out.glyphs.push_back(platform::make_glyph(cp));
        if (columns == 2) out.bytes += kGlyphFill;
        last_glyph = true;
    }
    return out;
}

size_t glyph_leads(std::string_view bytes) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), kGlyphLead));
}

void append_glyphs(std::vector<platform::Glyph>& to, std::string_view bytes,
                   std::span<const platform::Glyph> from) {
    if (from.empty()) return;
    // The smaller count wins, so a short span is never read past its end.
    const size_t n = std::min(glyph_leads(bytes), from.size());
    to.insert(to.end(), from.begin(), from.begin() + static_cast<ptrdiff_t>(n));
}

void cut_screen_text(std::string& bytes, std::vector<platform::Glyph>& glyphs, size_t at) {
    if (at < bytes.size()) {
        // Glyphs follow the order of their leads, so those of the cut part are the last ones. They
        // are counted before the bytes go.
        const size_t cut = glyph_leads(std::string_view(bytes).substr(at));
        glyphs.resize(glyphs.size() - std::min(cut, glyphs.size()));
    }
    bytes.resize(at);
}

std::string cp437_text_utf8(const char* bytes) {
    std::string out;
    for (auto s = reinterpret_cast<const unsigned char*>(bytes ? bytes : ""); *s; ++s) {
        if (*s < 0x20 || *s == 0x7F)
            out += kReplacementMark;
        else
            platform::append_utf8(out, platform::cp437_to_unicode(*s));
    }
    return out;
}

}  // namespace tv
