#include "app/hooks.h"

#include "console/file_window.h"
#include "indexing/auto_comment.h"
#include "indexing/walk/name_list.h"

namespace tv {

void install_hooks() {
    set_name_lister(read_name_list);
    // The comment editor is not part of the program yet: after a disk nothing opens.
    set_auto_comment_editor(nullptr);
}

}  // namespace tv
