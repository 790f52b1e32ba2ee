// The marking screen of TVSPLIT: the volume names in a grid, the disks for the
// second output highlighted, a sort and the choice to write or abort.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/tvsplit/split_job.h"

namespace tv::tools {

enum class MarkResult { Write, Abort };

// order: the display order (filled and sorted here); each disk's mark is set
// (1 for the second output).  From a script, each line's bytes are keys (escape
// sequences as a terminal sends them); the end of the input aborts.
MarkResult mark_disks(SplitDisk* disks, uint32_t* order, size_t count);

}  // namespace tv::tools
