// TVMERGE's copy of the long-name sections: the first input's entries as they
// are, the second's renumbered behind the first's records like the records.
#pragma once

#include "tools/tvmerge/merge_job.h"

namespace tv::tools {

// Reads both inputs' sections (each stream stands after its last file record)
// and writes the output's.  False on a write failure.
bool copy_merged_long_names(MergeJob& job);

}  // namespace tv::tools
