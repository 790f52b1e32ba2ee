// The starting directory of the indexing run ("Indexing sTarts from").
#pragma once

namespace tv {

// Puts the setting (the text after its drive and colon) in the form the run uses:
// trailing blanks gone, a leading backslash, no trailing one, '/' read as '\\',
// "." and ".." components resolved without leaving the drive, upper case; the
// whole buffer at most 64 characters.  An empty text, or the root, stays empty.
void normalise_start_path(char* setting);

// Whether the path can name a directory at all: no wildcards.
bool start_path_is_plain(const char* path);

}  // namespace tv
