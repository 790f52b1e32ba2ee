#include "indexing/walk/reader_dispatch.h"

#include "core/names.h"

namespace tv {
namespace {

// A pattern that starts with a letter or digit cannot match an extension that
// starts with another (match_name compares the extension in capitals): most rows
// are passed over on their first character, for every file of a disk.
bool ruled_out(const char* pattern, const char* ext) {
    const char p = pattern[0];
    if (p == '*' || p == '?' || p == '\0') return false;
    return p != upper_ascii(ext[0]);
}

}  // namespace

void dispatch_reader(const char* search_spec, const char* found_name, const FileRecord& record,
                     std::span<const ReaderRow> rows) {
    for (const ReaderRow& row : rows) {
        if (ruled_out(row.pattern, record.ext)) continue;
        int value = reader_switch(row);
        if (value == 0 || !match_name(row.pattern, record.ext)) continue;
        row.reader(search_spec, found_name, value);
        return;
    }
}

}  // namespace tv
