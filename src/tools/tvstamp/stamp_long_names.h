// TVSTAMP's copy of the long-name section: subdirectory entries as they are,
// file records moved down by the .ID entries inserted before them.
#pragma once

#include <string>

#include "platform/file.h"
#include "tools/common/long_name_copy.h"

namespace tv::tools {

// Reads the input's section (the stream stands after its last file record) and
// writes the output's, with each file record's number from files.  False on a
// write failure.
bool copy_stamped_long_names(platform::File& in, const DbHeader& h, const std::string& in_name,
                             RunMap& files, platform::File& out);

}  // namespace tv::tools
