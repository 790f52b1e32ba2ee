#include "tools/tvmerge/merge_long_names.h"

#include "tools/common/long_name_copy.h"

namespace tv::tools {
namespace {

// The entries of one kind from one input, moved by offset; the second input's
// Root entry is not written again.
bool copy_kind(SectionInput& in, LongNameKind kind, uint32_t offset, bool skip_root,
               LongNameWriter& out) {
    while (const LongNameEntry* e = in.peek()) {
        if (e->kind != kind) return true;
        if (!(skip_root && e->number == 0) &&
            !out.add(kind, e->number + offset, e->name.data(), e->name.size()))
            return false;
        in.take();
    }
    return true;
}

}  // namespace

bool copy_merged_long_names(MergeJob& job) {
    const DbHeader& a = job.in[0].header;
    SectionInput first(*job.in[0].file, a, job.in[0].name);
    SectionInput second(*job.in[1].file, job.in[1].header, job.in[1].name);
    const uint32_t subdir_offset = a.subdirs > 0 ? a.subdirs - 1 : 0;
    LongNameWriter out(*job.out);
    // Subdirectory entries come first in a section, the first input's before the
    // second's; then the file records in the same order.
    return copy_kind(first, LongNameKind::Subdir, 0, false, out) &&
           copy_kind(second, LongNameKind::Subdir, subdir_offset, true, out) &&
           copy_kind(first, LongNameKind::File, 0, false, out) &&
           copy_kind(second, LongNameKind::File, a.files, false, out) && out.finish();
}

}  // namespace tv::tools
