// The file viewer: the text of the file being commented, read from its disk in
// the first indexing drive and shown a page at a time below the editor's details.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text_input.h"

namespace tv {

void view_file(uint32_t file_index);

// Reads one line into buffer (capacity bytes with its NUL) up to a line feed,
// which is dropped; with strip each character loses its high bit.  A line longer
// than capacity - 1 characters is cut there and the rest follows as the next
// line.  A last line without a line feed is delivered too.  False at the end.
bool read_view_line(char* buffer, size_t capacity, platform::TextInput& in, bool strip);

// The DOS path of a file on the drive whose root is drive_root ("A:\\"): the
// root, or the drive, colon and subdirectory path and a backslash, then the name
// and, when it has one, a dot and the extension.  Empty when the file's
// subdirectory is not in the table.
std::string view_path(const char* drive_root, uint32_t file_index);

}  // namespace tv
