#include "indexing/walk/clean_name.h"

#include "console/prompts.h"

namespace tv {

// The prompts clean typed and label names the same way.
void clean_name(char* text) {
    clean_line(text);
}

}  // namespace tv
