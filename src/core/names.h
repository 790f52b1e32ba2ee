// File names and patterns: splitting into 8-character name and 3-character
// extension, wildcard matching, and substring search without regard to case.
#pragma once

namespace tv {

// A letter in upper case as the C locale's toupper gives it (the program never
// sets another locale), without a call per character.
inline char upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits a DOS file name or pattern into name (9 bytes) and extension (4 bytes):
// README.TXT -> README, TXT; AB* -> AB*, *; *.* -> *, *; .PROFILE -> "", PRO.
void split_name_ext(const char* text, char* name, char* ext);
// Wildcard match of an upper-case pattern against a name compared in upper case.
// A leading '*' with more characters searches the rest as a plain substring.
bool match_name(const char* pattern, const char* text);
// Whether needle occurs in text, text compared in upper case.
bool contains_upper(const char* needle, const char* text);

}  // namespace tv
