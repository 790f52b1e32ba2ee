// The comment importer, tvimport: reads a text file whose lines name a file and
// carry a comment and/or a category in fixed columns (a BBS file list, say) and
// gives every catalogued file of that name and extension those texts, on every
// disk at once.
#pragma once

#include <cstddef>

#include "platform/text_input.h"

namespace tv {

void tvimport();

constexpr size_t kImportLine = 255;  // the line buffer, its NUL included

// Reads one line into buffer (capacity bytes with its NUL) up to a line feed;
// with strip each character loses its high bit; a tab becomes blanks up to the
// next multiple of 8.  At capacity - 1 characters the line is cut and the rest
// becomes the next line.  A last line without a line feed is delivered too.
// False at the end of the file.
bool read_import_line(char* buffer, size_t capacity, platform::TextInput& in, bool strip);

// Copies the field of line from column first (0-based) to column last into dest
// (max_length + 1 bytes): empty when first is at or beyond the line's end;
// otherwise blanks are skipped from first (not beyond last), at most max_length
// characters up to last are taken, and trailing blanks and control characters
// (below 20h, 7Fh, FFh) are cut.  Returns the length.
size_t extract_field(const char* line, char* dest, size_t first, size_t last, size_t max_length);

}  // namespace tv
