/*
 * Splits DOS names into 8.3 parts and matches names against patterns already in upper case.
 * match_name hands a pattern with a leading star to contains_upper and walks the others character
 * by character. Only the text is folded, so a lower-case letter in a pattern or needle never
 * matches.
 */
#include "core/names.h"

namespace tv {
void split_name_ext(const char* text, char* name, char* ext) {
    ext[0] = '\0';
    bool star = false;
    int n = 0;
    const char* p = text;
    while (*p && *p != '.' && n < 8) {
        if (*p == '*') star = true;
        name[n++] = *p++;
    }
    // A star after eight full characters is left out of the name but still counts: "ABCDEFGH*"
    // gives ABCDEFGH and extension "*".
    if (*p == '*') {
        star = true;
        ++p;
    }
    name[n] = '\0';
    while (*p && *p != '.') ++p;
    bool dot = *p == '.';
    if (dot) {
        ++p;
        int e = 0;
        while (*p && e < 3) ext[e++] = *p++;
        ext[e] = '\0';
    }
    if (star && !dot && !ext[0]) {
        ext[0] = '*';
        ext[1] = '\0';
    }
}

bool contains_upper(const char* needle, const char* text) {
    if (!needle || !text) return false;
    for (const char* start = text;; ++start) {
        const char* n = needle;
        const char* t = start;
        while (*n && *t && *n == upper_ascii(*t)) {
            ++n;
            ++t;
        }
        // An empty needle is found at once, even in an empty text.
        if (!*n) return true;
        if (!*t) return false;
    }
}

bool match_name(const char* pattern, const char* text) {
    if (!pattern || !text) return false;
    if (pattern[0] == '*' && pattern[1]) return contains_upper(pattern + 1, text);
    const char* p = pattern;
    const char* t = text;
    while (true) {
        if (*p == '*') return true;
        if (*p == '\0') return *t == '\0';
        if (*p == '?') {
            if (*t) ++t;  // at the end of the text '?' matches nothing
        } else {
            // At the end of the text this compares with NUL and fails, so t never moves past the
            // terminator.
            if (*p != upper_ascii(*t)) return false;
            ++t;
        }
        ++p;
    }
}

}  // namespace tv
