// What the four image readers share.  An image reader adds no records: it reads
// the picture's header and puts a short description of it (width, height, colour
// count) into the category of the image file's own record, the record committed
// last, replacing any category it had.
#pragma once

#include <cstddef>

#include "platform/file.h"

namespace tv::image {

// Reads the header of an open picture and formats its description into text
// (text_size bytes); false when the header does not fit the format.
using Describe = bool (*)(platform::File& file, char* text, size_t text_size);

// The whole run of an image reader: the question before extracting, opening the
// file from the directory's search specification, describe(), and then either the
// new category or the reader's corruption message (corrupted, after the
// directory and name).  The old category stays when its replacement cannot be
// allocated, which shows "Out of memory in <routine>" with a key wait; with fewer
// than 4096 bytes of memory left afterwards the "Almost out of memory" notice
// follows.
void read_image(const char* search_spec, const char* name, const char* routine,
                const char* corrupted, Describe describe);

}  // namespace tv::image
