/*
 * Runs a format's describe callback on a picture and, only if that succeeds, stores the resulting
 * text in the newest catalog record.
 */
#include "indexing/readers/image_frame.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "indexing/archive_frame.h"

namespace tv::image {

void read_image(const char* search_spec, const char* name, const char* routine,
                const char* corrupted, Describe describe) {
    if (ask_extract(name)) return;
    Catalog& c = catalog();
    if (c.file_count == 0) return;
    // An empty catalog has to be turned away first: 0 - 1 would wrap to 4294967295.
    const uint32_t index = c.file_count - 1;
    size_t dir_len = 0;
    auto file = open_archive(search_spec, name, dir_len);
    if (!file) return;

    // Room for the longest description: "-32768x-32768x4294967296, monochrome".
    char text[64];
    if (!describe(*file, text, sizeof text)) {
        report_corrupted(search_spec, dir_len, name, corrupted);
    } else if (!replace_text(file_at(index).category, text)) {
        char message[48];
        std::snprintf(message, sizeof message, "Out of memory in %s", routine);
        show_message(message, 0);
    } else {
        // The result is dropped because, unlike in the archive readers, no member loop has to
        // stop.
        memory_almost_out();
    }
    file->close();
}

}  // namespace tv::image
