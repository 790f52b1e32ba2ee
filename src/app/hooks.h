// What the program hands down to the lower layers that need code of a higher one:
// the file window's directory lists (the walk's name lists) and the comment
// editor that indexing opens after a disk ("Auto coMment after disk indexed").
#pragma once

namespace tv {

// Installs every hook; start-up and reset_all_state call it.
void install_hooks();

}  // namespace tv
