// What the parts of the screen writer share below the public interface: the cells
// of video memory at the cursor and the "DOS" console stream.  Only the screen
// writer's own files include this.
#pragma once

#include <cstdint>

#include "platform/terminal/terminal.h"

namespace tv::screen_cells {

int cells();       // cells on the screen
int cell_index();  // the cell of the cursor
// The console stream of the "DOS" method: control sequences and text.
void dos_control(const char* seq);
void dos_text(char c);
// Stores a character cell at the cursor (video methods); the cursor stays.
void store_cell(uint8_t c, uint8_t attr);
// Stores a glyph at the cursor, and its right half in the next cell for a wide
// one (the caller makes sure the row has room); the cursor stays.
void store_glyph(platform::Glyph g, int columns, uint8_t attr);
void fill_cells(int from, int count, platform::Cell value);
// Sets the attribute of count cells from the cursor (video methods).
void set_attributes(int count, uint8_t attr);
// Moves the rows from the scroll top row + 1 to the last up by one row.
void scroll_up();

}  // namespace tv::screen_cells
