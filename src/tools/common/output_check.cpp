/*
 * Vets an output name before anything is written to it: against the other files in use, and by the
 * kind of file it names.
 */
#include "tools/common/output_check.h"

#include "platform/file_identity.h"
#include "tools/common/tool_console.h"

namespace tv::tools {

bool same_as_another(const std::string& out, std::initializer_list<const std::string*> others) {
    for (const std::string* other : others) {
        // Null and empty names are passed over, so a caller may list names not in use.
        if (!other || other->empty() || !platform::same_file(out, *other)) continue;
        say_and_wait(out + " is the same file as " + *other + ": choose another output name");
        return true;
    }
    return false;
}

std::unique_ptr<platform::File> create_output(const std::string& name) {
    if (platform::file_kind(name) == platform::FileKind::Other) return nullptr;
    return platform::open_file(name, platform::OpenMode::Write, platform::kStreamBuffer);
}

}  // namespace tv::tools
