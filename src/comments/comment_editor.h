// The comment editor, addcom: walks the SubsetList one file at a time and gives
// each file (or .ID entry) a comment and a category, with a copy buffer that
// remembers the last texts stored.
#pragma once

#include <cstdint>

namespace tv {

enum CommentMode : int {
    kCommentFromMenu = 0,  // select and sort first
    kCommentAuto = 1,      // after indexing: the SubsetList holds the new records
};

void addcom(int mode);
// The editor in its auto-comment form, as the indexing run calls it after a disk
// (see set_auto_comment_editor); always true: the editor ran.
bool auto_comment_editor();

// Kept between uses of the editor for the whole run.
struct CommentEditorState {
    int help_mode = 0;  // 0 the function keys, 1 the keyboard-macro table
};
CommentEditorState& comment_editor_state();
void reset_comment_editor();

}  // namespace tv
