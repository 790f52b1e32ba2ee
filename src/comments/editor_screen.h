// What the comment editor shows: its frame, the file being commented, the help
// area at the bottom and the search-direction indicator.
#pragma once

#include <cstdint>

#include "comments/editor_buffers.h"

namespace tv {

// Rows and columns of the editor's screen.
constexpr int kTextColumn = 13;
constexpr int kNewCommentRow = 11;
constexpr int kNewCategoryRow = 12;
constexpr int kHelpRow = 14;

// The width of the text fields: the screen width less 16.
int text_field_width();

// Clears the screen and writes the frame, the help area and both indicators.
void draw_editor_frame(int direction);
// The disk, name, subdirectory, copy buffer, the file's texts, the memory warning
// and the new texts of a file.
void show_editor_file(uint32_t file_index, const EditorBuffers& buffers);
// Mode 0: the function keys in the layout in force; mode 1: the macro table.
void show_help_area(int help_mode);
// " Searching  forward " or " Searching backward " on the bottom row.
void show_direction(int direction);

}  // namespace tv
