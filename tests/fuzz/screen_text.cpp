// Host name bytes on the screen: the screen's form of any bytes, laid out in a
// listing entry of any width (wrapped and cut to a fixed width), written to the
// cells and rendered.  The glyphs stay one per lead through every cut, and
// nothing but the renderer's own sequences reaches the terminal as a control byte.
#include <cstdlib>
#include <string>

#include "console/screen.h"
#include "core/host_text.h"
#include "core/settings.h"
#include "fuzz_world.h"
#include "output/listing/entry_buffer.h"
#include "output/listing/listing.h"
#include "platform/terminal/glyph.h"
#include "platform/terminal/renderer.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_form(const std::string& bytes, size_t glyphs) {
    check(tv::glyph_leads(bytes) == glyphs);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == static_cast<unsigned char>(tv::kGlyphFill))
            check(i > 0 && bytes[i - 1] == tv::kGlyphLead);
        else if (c != static_cast<unsigned char>(tv::kGlyphLead))
            check(c >= 0x20 || c == tv::kWrapMarker);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    if (size < 3) return 0;
    fuzz::start_world();
    set_screen_method(kMethodVga, 80, 25);
    Settings& s = settings();
    s.max_wrapped_lines = data[0] % 5;
    s.wrap_indent = data[0] / 5 % 8;
    const std::string name(reinterpret_cast<const char*>(data + 3), size - 3);

    const ScreenText t = host_text_screen(name.c_str());
    check_form(t.bytes, t.glyphs.size());
    for (platform::Glyph g : t.glyphs) check(platform::showable(platform::glyph_base(g)));

    EntryBuffer e;
    e.line_width = 20 + data[1] % 60;
    e.text = "NAME     EXT";
    int lines = append_field(e, t, kNoDelimiter, true, false, true, 0, 0);
    check(e.glyphs.size() == glyph_leads(e.text));
    lines += append_field(e, t, kSquareBrackets, true, false, true, data[2] % 40, lines);
    check_form(e.text, e.glyphs.size());
    e.keep_lines(1 + data[2] / 40 % 3);
    check_form(e.text, e.glyphs.size());

    clear_screen();
    write_entry(e.text, kToScreen, e.glyphs);
    flush_screen();
    const ScreenState& screen = screen_state();
    std::string out;
    platform::Renderer renderer(platform::Charset::Utf8);
    renderer.render(screen.vram.data(), screen.width, screen.height, 0, 0,
                    platform::Palette::Colour, out,
                    screen.glyphs.empty() ? nullptr : screen.glyphs.data());
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c == 0x1B)
            check(i + 1 < out.size() && out[i + 1] == '[');
        else
            check(c >= 0x20 || c == '\r' || c == '\n');
    }
    return 0;
}
