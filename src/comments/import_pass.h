// One pass of the importer over an opened file: every line's name looked up in
// the name index, its texts stored on each file of that name.
#pragma once

#include <cstdint>

#include "comments/import_layout.h"
#include "comments/name_index.h"
#include "platform/text_input.h"

namespace tv {

struct ImportCounts {
    uint32_t lines = 0;       // every line read
    uint32_t with_text = 0;   // lines that gave a name and some text
    uint32_t comments = 0;    // comments stored
    uint32_t categories = 0;  // categories stored
};

// False when memory ran out ("Out of memory in tvimport" shown); what was stored
// before stays.
bool import_pass(platform::TextInput& in, const ImportLayout& layout, const NameIndex& index,
                 ImportCounts& counts);

// The name and extension a line gives, upper case, each cut at its first blank
// (or control character); the name is empty when the line gives none.  In
// fn.ext form the extension follows a dot inside the word at the name column.
void line_name(const char* line, const ImportLayout& layout, char name[9], char ext[4]);

}  // namespace tv
