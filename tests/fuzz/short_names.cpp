// DOS names for a directory of any host names (one name a line): every name given
// is a valid 8.3 name, and no two are the same.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/short_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv::platform;
    std::vector<std::string> names;
    std::string name;
    for (size_t i = 0; i <= size; ++i) {
        char c = i < size ? static_cast<char>(data[i]) : '\n';
        if (c == '\n') {
            if (!name.empty() && name != "." && name != "..") names.push_back(name);
            name.clear();
        } else if (c != '\0' && c != '/') {
            name += c;
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> dos = assign_short_names(names);
    std::set<std::string> seen;
    for (const std::string& d : dos) {
        if (d.empty()) continue;
        if (!is_short_name(d) || !seen.insert(d).second) std::abort();
    }
    return 0;
}
