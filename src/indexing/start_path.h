// The starting directory of the indexing run ("Indexing sTarts from").
#pragma once

#include <string>

namespace tv {

// Puts the setting (the text after its drive and colon) in the form the run uses:
// trailing blanks gone, a leading backslash, no trailing one, '/' read as '\\',
// "." and ".." components resolved without leaving the drive, upper case; the
// whole buffer at most 64 characters.  An empty text, or the root, stays empty.
void normalise_start_path(char* setting);

// The starting directory as the medium spells it, in the form of a subdirectory
// entry ("\\My Games\\Doom"), each component looked up in its parent; a component
// without a long name keeps its DOS name.  working_path is "X:" and the
// normalised setting.
std::string spelt_start_path(const std::string& working_path);

// Whether the path can name a directory at all: no wildcards.
bool start_path_is_plain(const char* path);

}  // namespace tv
