#include "comments/import_pass.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"
#include "comments/comment_import.h"
#include "console/prompts.h"
#include "core/settings.h"

namespace tv {
namespace {

// Copies at most n characters from text, stopping at a blank, a control
// character or the end, in upper case.
void copy_word(char* dest, const char* text, size_t n) {
    size_t i = 0;
    for (; i<n&& static_cast<unsigned char>(text[i])> ' '; ++i) {
        char c = text[i];
        dest[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    dest[i] = '\0';
}

// Stores text in a record's field when replacing or when the field is empty;
// the copy is made before the old text goes.  False when memory ran out.
bool store_text(char*& field, const char* text, bool replace, uint32_t& count) {
    if (field && !replace) return true;
    if (!replace_text(field, text)) return false;
    ++count;
    catalog().changed = true;
    return true;
}

}  // namespace

void line_name(const char* line, const ImportLayout& layout, char name[9], char ext[4]) {
    name[0] = ext[0] = '\0';
    const size_t len = std::strlen(line);
    if (!layout.holds_name(len)) return;
    const char* from = line + layout.name;
    if (!layout.fn_ext) {
        copy_word(name, from, 8);
        copy_word(ext, line + layout.ext, 3);
        return;
    }
    // The name part is the word at the name column: a dot further on, in the
    // description, gives no extension.
    size_t word = 0;
    while (static_cast<unsigned char>(from[word]) > ' ') ++word;
    const char* dot = static_cast<const char*>(std::memchr(from, '.', word));
    size_t part = dot ? static_cast<size_t>(dot - from) : word;
    if (part > 8) {
        copy_word(name, from, 8);
        return;
    }
    copy_word(name, from, part);
    if (dot) copy_word(ext, dot + 1, 3);
}

bool import_pass(platform::TextInput& in, const ImportLayout& layout, const NameIndex& index,
                 ImportCounts& counts) {
    const Settings& s = settings();
    char line[kImportLine];
    char comment[256], category[256];
    const size_t comment_max = std::min<size_t>(s.max_comment_length, sizeof comment - 1);
    const size_t category_max = std::min<size_t>(s.max_category_length, sizeof category - 1);
    const size_t min_length = layout.min_length();
    const size_t comment_end = layout.comment_end(), category_end = layout.category_end();
    while (read_import_line(line, sizeof line, in, layout.strip)) {
        ++counts.lines;
        if (std::strlen(line) < min_length) continue;
        char name[9], ext[4];
        line_name(line, layout, name, ext);
        if (!name[0]) continue;
        comment[0] = category[0] = '\0';
        if (layout.comment != kNoColumn)
            extract_field(line, comment, static_cast<size_t>(layout.comment), comment_end,
                          comment_max);
        if (layout.category != kNoColumn)
            extract_field(line, category, static_cast<size_t>(layout.category), category_end,
                          category_max);
        if (!comment[0] && !category[0]) continue;
        ++counts.with_text;
        for (uint32_t i : index.find(name, ext)) {
            FileRecord& f = file_at(i);
            bool ok = true;
            if (comment[0]) {
                ok = store_text(f.comment, comment, layout.replace, counts.comments);
                if (ok && layout.common_category)
                    ok = store_text(f.category, layout.common_category, layout.replace,
                                    counts.categories);
            }
            if (ok && category[0])
                ok = store_text(f.category, category, layout.replace, counts.categories);
            if (!ok) {
                show_message("Out of memory in tvimport", kMsgNoBeep);
                return false;
            }
        }
    }
    return true;
}

}  // namespace tv
