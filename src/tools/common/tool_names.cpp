/*
 * Builds file names with make_name: the variable's value, or an empty text when unset, over a
 * directory, and an argument over the current name.
 */
#include "tools/common/tool_names.h"

#include "core/file_names.h"
#include "platform/host.h"

namespace tv::tools {

std::string name_from_environment(const char* variable, const std::string& dir,
                                  const char* default_name) {
    return make_name(platform::env(variable).value_or(""), dir, default_name);
}

void apply_name_argument(const std::string& arg, std::string& name) {
    if (keeps_default(arg)) return;
    name = make_name(arg, name, "");
}

}  // namespace tv::tools
