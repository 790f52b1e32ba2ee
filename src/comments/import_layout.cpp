/*
 * Asks for the column layout of an import file and works out the limits that follow from it.
 * Columns are typed from 1 but stored from 0, and a typed 0 for comment or category becomes
 * kNoColumn by the same subtraction. The answers are gathered in local variables and reach the
 * layout once all the column questions are answered, so after a false return the layout is
 * incomplete.
 */
#include "comments/import_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"

namespace tv {
namespace {

// Cuts a field just before another one that starts to its right. For a field at 20, a next field
// at 50 gives 49; one at 5 lies to the left and leaves end alone.
size_t end_before(int column, int next_field, size_t end) {
    if (next_field != kNoColumn && next_field > column)
        end = std::min(end, static_cast<size_t>(next_field - 1));
    return end;
}

// Shows the prompt with the default typed after it, the cursor back on the
// default, and reads a column (1-based as typed).  Columns outside lowest..kMaxColumn
// are asked again.  False on Esc.
bool ask_column(const char* prompt, int shown, int lowest, int& column) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", shown);
    while (true) {
        write_prompt(prompt);
        write_prompt(text);
        write_spaces(-static_cast<int>(std::strlen(text)), kToScreen);
        long typed = read_number(shown, 3);
        if (command_aborted()) return false;
        if (!prompt_state().invalid_number && typed >= lowest && typed <= kMaxColumn) {
            column = static_cast<int>(typed);
            return true;
        }
        // Beeps for a number that was read but lies out of range; an entry flagged invalid is
        // asked again without a beep from here.
        if (!prompt_state().invalid_number) beep();
    }
}

}  // namespace

size_t ImportLayout::min_length() const {
    size_t n = 999;
    if (comment != kNoColumn) n = std::min(n, static_cast<size_t>(comment));
    if (category != kNoColumn) n = std::min(n, static_cast<size_t>(category));
    return n;
}

size_t ImportLayout::comment_end() const {
    // The nested calls keep the nearer limit: with the comment at 20, category at 60 and name at
    // 40, the inner call gives 59 and the outer one 39.
    return end_before(comment, name, end_before(comment, category, kOpenEnd));
}

size_t ImportLayout::category_end() const {
    return end_before(category, name, end_before(category, comment, kOpenEnd));
}

bool ImportLayout::holds_name(size_t length) const {
    // Columns count from 0, so a name at column 0 needs a length of at least 1.
    if (length <= static_cast<size_t>(name)) return false;
    return fn_ext || length > static_cast<size_t>(ext);
}

bool ask_import_layout(ImportLayout& layout) {
    write_prompt("\nIs input format fn.ext (Y/N): ");
    layout.fn_ext = ask_yes_no(-1) == 1;
    int name = 0, ext = 0, comment = 0, category = 0;
    if (!ask_column("Enter starting column for filename: ", 1, 1, name)) return false;
    // The defaults build on each other: name 1 suggests extension 10 and comments 14. min holds
    // them at 254, so that the suggested value is itself accepted.
    int ext_shown = name + 9;
    if (!layout.fn_ext) {
        if (!ask_column("Enter starting column for extension: ", std::min(ext_shown, kMaxColumn), 1,
                        ext))
            return false;
        ext_shown = ext;
    }
    if (!ask_column("Enter starting column for comments (0 if none): ",
                    std::min(ext_shown + 4, kMaxColumn), 0, comment))
        return false;
    if (!ask_column("Enter starting column for categories (or 0 if none): ", 0, 0, category))
        return false;
    layout.name = name - 1;
    layout.ext = layout.fn_ext ? kNoColumn : ext - 1;
    layout.comment = comment - 1;
    layout.category = category - 1;
    if (layout.category == kNoColumn) {
        write_prompt("Enter common category for all files or return:\n");
        layout.common_category = getname(settings().max_category_length, 0, nullptr);
        if (command_aborted()) return false;
    }
    write_prompt("Do you want to replace previously existing comments in database? (Y/N): ");
    layout.replace = ask_yes_no(-1) == 1;
    return true;
}

}  // namespace tv
