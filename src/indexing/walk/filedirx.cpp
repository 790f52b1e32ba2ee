/*
 * Routes label requests to the label scan and all others to a fresh directory search.
 */
#include "indexing/walk/filedirx.h"

namespace tv {

HeapBlock filedirx(const char* search_spec, ScanKind kind, IndexMode mode) {
    if (kind == ScanLabel) return scan_label(search_spec, mode);
    return scan_entries(search_spec, kind, mode);
}

}  // namespace tv
