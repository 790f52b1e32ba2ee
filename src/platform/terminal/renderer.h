// Turns a grid of PC text cells into bytes for an xterm-style (ECMA-48) terminal.
// It keeps the last frame and sends only the cells that changed, the SGR
// parameters that changed and the cursor moves that are needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/charset.h"
#include "platform/terminal/sgr.h"
#include "platform/terminal/terminal.h"

namespace tv::platform {

class Renderer {
  public:
    explicit Renderer(Charset charset) : charset_(charset) {}

    // The terminal's size in cells; 0 when unknown (the grid is then taken to fit).
    // A new size redraws everything at the next render.
    void set_terminal_size(int columns, int rows);

    // Appends to out what brings the terminal from the last frame to this one, with
    // the cursor left at (cursor_x, cursor_y) and shown (hidden when that cell is
    // not on the terminal).  A terminal smaller than the grid shows what fits and a
    // line at its bottom saying so.  glyphs, when not null, holds a glyph per cell
    // (glyph.h): those cells show it, a wide one over its two cells.
    void render(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                Palette palette, std::string& out, const Glyph* glyphs = nullptr);

    // Appends the whole last frame again (after a resize, or when something else
    // has written to the terminal).
    void redraw(std::string& out);

    // Forgets what the terminal shows: the next render draws everything.
    void invalidate();

    bool has_frame() const { return width_ > 0 && height_ > 0; }

  private:
    struct Area {
        int columns, rows;
        bool cut;  // the terminal is smaller than the grid
    };
    Area visible_area(int width, int height) const;
    // One row of the grid with its glyphs (null when it has none).
    struct Row {
        const Cell* cells;
        const Glyph* glyphs;
        Glyph glyph(int x) const { return glyphs ? glyphs[x] : 0; }
    };
    // Draws the cell at x (both cells of a wide pair); the columns drawn.
    int draw_cell(std::string& out, const Row& row, int x, int y, int width, int columns,
                  Palette palette);
    void move_to(std::string& out, int x, int y);
    bool fill_gap(std::string& out, const Row& row, int x, int y, Palette palette);
    void write_glyph(std::string& out, Cell cell, Palette palette);
    void set_sgr(std::string& out, const SgrState& s);
    void draw_size_notice(std::string& out, int width, int height);

    Charset charset_;
    int term_columns_ = 0, term_rows_ = 0;

    std::vector<Cell> frame_;
    std::vector<Glyph> frame_glyphs_;  // empty when the last frame had none
    int width_ = 0, height_ = 0, cursor_x_ = 0, cursor_y_ = 0;
    Palette palette_ = Palette::Colour;
    bool stale_ = true;

    // What the terminal is in; empty when unknown.
    std::optional<SgrState> sgr_;
    int pen_x_ = -1, pen_y_ = -1;  // where the next character lands; -1 is unknown
    std::optional<bool> cursor_shown_;
};

}  // namespace tv::platform
