// TVSPLIT's copy of the long-name section: each entry to the output its record
// went to, with the record's number there.
#pragma once

#include "tools/common/long_name_copy.h"
#include "tools/tvsplit/split_job.h"

namespace tv::tools {

// Reads the input's section (the stream stands after its last file record) and
// writes each output's.  False on a write failure, with its output in failed_out.
bool copy_split_long_names(SplitJob& job, RunMap& subdirs, RunMap& files, int& failed_out);

}  // namespace tv::tools
