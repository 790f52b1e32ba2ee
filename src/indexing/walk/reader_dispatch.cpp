#include "indexing/walk/reader_dispatch.h"

#include "core/names.h"

namespace tv {

void dispatch_reader(const char* search_spec, const char* found_name, const FileRecord& record,
                     std::span<const ReaderRow> rows) {
    for (const ReaderRow& row : rows) {
        int value = reader_switch(row);
        if (value == 0 || !match_name(row.pattern, record.ext)) continue;
        row.reader(search_spec, found_name, value);
        return;
    }
}

}  // namespace tv
