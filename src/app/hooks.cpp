/*
 * Registers the name-list reader and the comment editor with the lower-level code that calls them.
 */
#include "app/hooks.h"

#include "comments/comment_editor.h"
#include "console/file_window.h"
#include "indexing/auto_comment.h"
#include "indexing/walk/name_list.h"

namespace tv {

void install_hooks() {
    set_name_lister(read_name_list);
    set_auto_comment_editor(auto_comment_editor);
}

}  // namespace tv
