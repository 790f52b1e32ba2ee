/*
 * Sends label searches to scan_label and the others to scan_entries.
 */
#include "indexing/filedirx.h"

namespace tv {

HeapBlock filedirx(const char* spec, ScanKind kind, IndexMode mode) {
    if (kind == ScanLabel) return scan_label(spec, mode);
    return scan_entries(spec, kind, mode);
}

}  // namespace tv
