/*
 * Writes a string to the screen byte by byte; null writes nothing.
 */
#include "indexing/plain_text.h"

#include "console/screen.h"

namespace tv {

void write_plain(const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p) write_char(static_cast<unsigned char>(*p), kToScreen);
}

}  // namespace tv
