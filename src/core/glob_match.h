// Shell-style wildcard matching of whole names, for the names as the medium
// spells them (long, mixed-case, dotted anywhere).
#pragma once

namespace tv {

// Whether the whole text fits the pattern: '*' stands for any run of characters
// (none included), '?' for exactly one character, anything else for itself, the
// letters A-Z and a-z without regard to case.  A character is one UTF-8 sequence;
// a byte that starts no valid sequence is a character of its own.  There are no
// classes or escapes: '[' and '\\' are plain characters.  Null matches nothing.
// The work is at most the product of the two lengths, whatever the pattern.
bool glob_match(const char* pattern, const char* text);

}  // namespace tv
