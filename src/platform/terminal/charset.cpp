/*
 * Picks the character set from the locale's text alone, without calling setlocale().
 */
#include "platform/terminal/charset.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tv::platform {
namespace {
bool names_utf8(const char* locale) {
    std::string folded;
    for (const char* p = locale; *p; ++p) {
        // Dropping '-' and folding case lets one search match each spelling: "en_US.UTF-8" becomes
        // "en_us.utf8".
        if (*p != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return folded.find("utf8") != std::string::npos;
}
}  // namespace

Charset charset_for_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* value : {lc_all, lc_ctype, lang}) {
        if (value != nullptr && *value != '\0') {
            // The first non-empty value settles it: LC_ALL=C gives Ascii even when LANG names
            // UTF-8.
            return names_utf8(value) ? Charset::Utf8 : Charset::Ascii;
        }
    }
    return Charset::Ascii;
}

Charset charset_from_environment() {
    return charset_for_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace tv::platform
