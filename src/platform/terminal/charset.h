// Which characters the terminal can show: UTF-8 (every CP437 glyph as its Unicode
// character) or plain ASCII (a look-alike for every byte).
#pragma once

namespace tv::platform {

enum class Charset { Utf8, Ascii };

// The character set a locale names.  The first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty decides, as setlocale() would; it means UTF-8 when it contains
// "UTF-8" or "UTF8" in any case.  Null pointers stand for unset variables.
Charset charset_for_locale(const char* lc_all, const char* lc_ctype, const char* lang);

// The same, read from this process's environment.
Charset charset_from_environment();

}  // namespace tv::platform
