// The host's reason for the last failure of a file operation ("Permission denied",
// "No such file or directory"), kept until a message shows it.  The program's
// messages stay as they are; the reason is a line of its own after them.
#pragma once

#include <string>

namespace tv::platform {

// Records the reason for a failed host call (an errno value).
void record_host_reason(int err);
// Records a reason in words (a check of the program's own that refused a file).
void record_host_reason(const std::string& text);
// The reason recorded since the last call, then forgotten; empty when none.
std::string take_host_reason();

}  // namespace tv::platform
