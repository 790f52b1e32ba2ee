/*
 * Packs a code point and an optional combining mark into one Glyph value, tells how many columns
 * it takes, and writes glyphs and whole rows as text. Widths come from char_columns, which
 * searches two range tables; glyph_columns, wide_pair, append_glyph_text and cells_utf8 build on
 * it. kNoGlyph and kWideRight are reserved values that take no columns, so code that measures or
 * unpacks a glyph has to allow for them.
 */
#include "platform/terminal/glyph.h"

#include <algorithm>
#include <iterator>

#include "platform/terminal/cp437.h"

namespace tv::platform {
namespace {

// Both ends are included. A table of these must be in ascending order without overlaps, because
// in() searches it by halving.
struct Range {
    char32_t first, last;
};

// Combining marks of the common scripts, zero-width spaces and joiners, bidirectional
// controls (left out so that a name cannot reorder what follows it), variation
// selectors, the byte order mark and emoji skin tones.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A}, {0x061C, 0x061C}, {0x064B, 0x065F},
    {0x0670, 0x0670},   {0x06D6, 0x06DC},   {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},
    {0x0711, 0x0711},   {0x0730, 0x074A},   {0x0900, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C},
    {0x0941, 0x0948},   {0x094D, 0x094D},   {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064}, {0x2066, 0x206F}, {0x20D0, 0x20FF},
    {0x302A, 0x302D},   {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0x1F3FB, 0x1F3FF}, {0xE0000, 0xE0FFF},
};

// East Asian wide and fullwidth characters.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B},
    {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <size_t N>
bool in(const Range (&table)[N], char32_t cp) {
    // Finds the first range that starts after cp, so only the range before it can hold cp. For
    // U+0301 in kZeroWidth that is 0300-036F, and the answer is true.
    auto it = std::upper_bound(std::begin(table), std::end(table), cp,
                               [](char32_t c, const Range& r) { return c < r.first; });
    // With cp below the whole table, such as U+0041, there is no range before, and std::prev must
    // not be taken.
    return it != std::begin(table) && cp <= std::prev(it)->last;
}

constexpr char32_t kMarkFirst = 0x0300, kMarkLast = 0x036F;
// The largest code point, 0x10FFFF, fits in 21 bits. The 112 marks are stored as 1 to 112 in the 7
// bits above, so a packed glyph uses at most 28 bits and cannot equal kWideRight.
constexpr int kMarkShift = 21;
constexpr Glyph kBaseMask = (1u << kMarkShift) - 1;

}  // namespace

int char_columns(char32_t cp) {
    // The order matters: some zero-width characters, such as U+3099 and the skin tones from
    // U+1F3FB, also lie inside ranges of kWide and must count as 0.
    if (in(kZeroWidth, cp)) return 0;
    return in(kWide, cp) ? 2 : 1;
}

bool showable(char32_t cp) {
    return cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F) && !(cp >= 0xD800 && cp <= 0xDFFF) &&
           cp != 0x2028 && cp != 0x2029 && cp <= 0x10FFFF;
}

bool packable_mark(char32_t cp) {
    return cp >= kMarkFirst && cp <= kMarkLast;
}

Glyph make_glyph(char32_t base, char32_t mark) {
    Glyph g = base & kBaseMask;
    // Adding 1 leaves 0 to mean no mark: U+0301 is stored as 2, and glyph_mark computes 0x0300 + 2
    // - 1. A mark outside the range is left out and the base is kept.
    if (packable_mark(mark)) g |= (mark - kMarkFirst + 1) << kMarkShift;
    return g;
}

char32_t glyph_base(Glyph g) {
    // Without this test the right half would unpack as the code point 0x1FFFFF.
    return g == kWideRight ? 0 : g & kBaseMask;
}

char32_t glyph_mark(Glyph g) {
    if (g == kWideRight) return 0;
    const Glyph n = g >> kMarkShift;
    return n == 0 ? 0 : kMarkFirst + n - 1;
}

int glyph_columns(Glyph g) {
    if (g == kNoGlyph || g == kWideRight) return 0;
    // A zero-width base still counts as 1, since the glyph occupies a cell.
    return char_columns(glyph_base(g)) == 2 ? 2 : 1;
}

bool wide_pair(const Glyph* glyphs, int x, int columns) {
    // The bounds test comes before glyphs[x + 1] is read, so a wide glyph in the last column is no
    // pair. x must not be negative.
    return glyphs && x + 1 < columns && glyph_columns(glyphs[x]) == 2 &&
           glyphs[x + 1] == kWideRight;
}

void append_glyph_text(std::string& out, Glyph g, Charset charset) {
    // kNoGlyph and kWideRight have 0 columns but still give one '?': their base is 0, which is not
    // showable.
    const int columns = std::max(glyph_columns(g), 1);
    const char32_t base = glyph_base(g);
    // A zero-width base is refused because it would fill no column, and what follows would shift
    // left.
    if (charset != Charset::Utf8 || !showable(base) || char_columns(base) == 0) {
        out.append(static_cast<size_t>(columns), '?');
        return;
    }
    append_utf8(out, base);
    if (char32_t mark = glyph_mark(g)) append_utf8(out, mark);
}

std::string cells_utf8(const Cell* cells, const Glyph* glyphs, int width) {
    std::string out;
    size_t kept = 0;  // the length without trailing blanks
    for (int x = 0; x < width; ++x) {
        const Glyph g = glyphs ? glyphs[x] : kNoGlyph;
        const bool pair = wide_pair(glyphs, x, width);
        // A wide glyph without its right half, or a right half alone, fails this test and falls
        // back to the cell's own character.
        if (g != kNoGlyph && g != kWideRight && (glyph_columns(g) == 1 || pair)) {
            append_glyph_text(out, g, Charset::Utf8);
            if (pair) ++x;
        } else {
            // A cell of code page 437, or half of a wide character that lost its
            // other half: its stand-in.
            const uint8_t c = static_cast<uint8_t>(cells[x] & 0xFF);
            if (c == ' ' || c == 0) {
                out += ' ';
                // Skips the update of kept, so a blank stays only if something visible follows.
                // The cells "A B " append four bytes but leave kept at 3.
                continue;
            }
            append_utf8(out, cp437_to_unicode(c));
        }
        kept = out.size();
    }
    out.resize(kept);
    return out;
}

}  // namespace tv::platform
