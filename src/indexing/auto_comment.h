// After a disk is catalogued with "Auto coMment after disk indexed" on, its new
// records are offered to the comment editor.  The editor lives in a layer above
// indexing, so the program installs it here at start-up.
#pragma once

#include <cstdint>

namespace tv {

// Makes the last count records of the file table the subset and opens the comment
// editor on it (clearing the screen when it returns); an empty subset gives "No
// files for auto-commenting".
void auto_comment_new_records(uint16_t count);

// The comment editor in its auto-comment form, working on the subset.
using AutoCommentEditor = void (*)();
// Installs the editor; null removes it (the subset is then only filled).
void set_auto_comment_editor(AutoCommentEditor editor);

}  // namespace tv
