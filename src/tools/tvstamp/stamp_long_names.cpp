/*
 * Streams the long names from input to output in one pass, renumbering those of file records
 * through the map filled during the record copy.
 */
#include "tools/tvstamp/stamp_long_names.h"

namespace tv::tools {

bool copy_stamped_long_names(platform::File& in, const DbHeader& h, const std::string& in_name,
                             RunMap& files, platform::File& out) {
    SectionInput section(in, h, in_name);
    LongNameWriter w(out);
    while (const LongNameEntry* e = section.peek()) {
        uint32_t number = e->number;
        uint8_t k = 0;
        // A subdirectory keeps its number; a file record absent from the map is skipped.
        if (e->kind == LongNameKind::Subdir || files.find(e->number, k, number)) {
            if (!w.add(e->kind, number, e->name.data(), e->name.size())) return false;
        }
        section.take();
    }
    if (files.lost()) warn_long_names_dropped();
    return w.finish();
}

}  // namespace tv::tools
