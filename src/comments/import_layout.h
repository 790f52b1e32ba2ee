// How the lines of an import file are laid out: the columns the user gives for
// the name, extension, comment and category, and the limits derived from them.
#pragma once

#include <cstddef>

namespace tv {

constexpr int kNoColumn = -1;
constexpr int kMaxColumn = 254;  // columns are typed 1 to 254, what a line can hold
constexpr size_t kOpenEnd = 9999;

struct ImportLayout {
    bool fn_ext = false;   // names are written NAME.EXT
    bool strip = false;    // characters lose their high bit
    bool replace = false;  // replace existing comments and categories
    int name = 0;          // 0-based columns; kNoColumn when not in use
    int ext = kNoColumn;   // unused in fn.ext form
    int comment = kNoColumn;
    int category = kNoColumn;
    char* common_category = nullptr;  // only without a category column

    // The shortest line that can carry a text: the smaller of the comment and
    // category columns in use (999 when neither is).
    size_t min_length() const;
    // The last column of the comment and of the category: open, or the column
    // before the next field to its right (the other text, or the name).
    size_t comment_end() const;
    size_t category_end() const;
    // Whether the line reaches the columns the name is read from.
    bool holds_name(size_t line_length) const;
};

// Asks the four column questions (and the common category and the replace
// question).  False when the user pressed Esc at any of them.
bool ask_import_layout(ImportLayout& layout);

}  // namespace tv
