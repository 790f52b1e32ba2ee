#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "output/selection/selection.h"

namespace tv {

char* enter_pattern(const char* prompt, int width, bool is_disk_name) {
    write_prompt(prompt);
    char* text = getname(width, 1, nullptr);
    // Volume names are stored blank-padded to 11 characters; getname's block
    // holds width + 1 bytes, so the padding fits in place.
    if (text && is_disk_name && !std::strchr(text, '*')) pad_name(text, static_cast<size_t>(width));
    return text;
}

}  // namespace tv
