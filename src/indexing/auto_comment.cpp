/*
 * Turns the newest records of the file table into the catalog's subset and runs the installed
 * editor callback, if there is one.
 */
#include "indexing/auto_comment.h"

#include "catalog/catalog.h"
#include "console/screen.h"

namespace tv {
namespace {

AutoCommentEditor editor = nullptr;

}  // namespace

void set_auto_comment_editor(AutoCommentEditor e) {
    editor = e;
}

void auto_comment_new_records(uint32_t count) {
    Catalog& c = catalog();
    c.subset_count = 0;
    c.previous_subset_valid = false;
    // With 10 records and a count of 3, the subset becomes 7, 8, 9.
    for (uint32_t i = static_cast<uint32_t>(c.file_count - count); i < c.file_count; ++i)
        c.subset[c.subset_count++] = i;
    if (c.subset_count == 0) {
        write_text("\vNo files for auto-commenting\n", kToScreen);
        return;
    }
    if (editor && editor()) clear_screen();
}

}  // namespace tv
