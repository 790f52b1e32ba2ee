// After a disk is catalogued with "Auto coMment after disk indexed" on, its new
// records are offered to the comment editor.
#pragma once

#include <cstdint>

namespace tv {

// Makes the last count records of the file table the subset and opens the comment
// editor on it; an empty subset gives "No files for auto-commenting".
void auto_comment_new_records(uint32_t count);

// Where the comment editor takes over in its auto-comment form, on the subset;
// true when it ran.  The editor lies in a layer above indexing, so the program
// installs it at start-up; until then nothing runs.
using AutoCommentEditor = bool (*)();
void set_auto_comment_editor(AutoCommentEditor editor);

}  // namespace tv
