// One TVMERGE run: the two inputs, the output and the common categories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file.h"
#include "tools/common/record_stream.h"

namespace tv::tools {

struct MergeInput {
    std::string name;
    std::unique_ptr<platform::File> file;
    std::unique_ptr<RecordReader> reader;
    DbHeader header;
    std::optional<std::string> common_category;  // none, or a text (maybe empty)
};

struct MergeJob {
    MergeInput in[2];
    std::string out_name;
    std::unique_ptr<platform::File> out;
    bool output_standard = true;
};

// The sections copied from both inputs into the output; the exit status (0 or 1,
// the messages shown).
int copy_merged(MergeJob& job);

}  // namespace tv::tools
