/*
 * Takes file names apart and fills the gaps of one name from another. split_path peels off the
 * drive, then the directory, and cuts the rest at its first dot. merge_name chooses part by part
 * between two split names, and make_name chains two such merges so that the default comes last.
 */
#include "core/file_names.h"

namespace tv {

NameParts split_path(std::string_view name) {
    NameParts p;
    if (name.size() >= 2 && name[1] == ':') {
        p.drive = std::string(name.substr(0, 2));
        name.remove_prefix(2);
    }
    size_t sep = name.find_last_of("\\/");
    if (sep != std::string_view::npos) {
        p.dir = std::string(name.substr(0, sep + 1));
        name.remove_prefix(sep + 1);
    }
    // With "A.B.C" the base is "A" and the extension ".B.C"; without a dot the base takes
    // everything.
    size_t dot = name.find('.');
    p.base = std::string(name.substr(0, dot));
    if (dot != std::string_view::npos) p.ext = std::string(name.substr(dot));
    return p;
}

std::string merge_name(std::string_view given, std::string_view fallback) {
    NameParts g = split_path(given), f = split_path(fallback);
    auto pick = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
    return pick(g.drive, f.drive) + pick(g.dir, f.dir) + pick(g.base, f.base) + pick(g.ext, f.ext);
}

std::string make_name(std::string_view given, std::string_view fallback, std::string_view dflt) {
    std::string_view g = !given.empty() ? given : !fallback.empty() ? fallback : dflt;
    // "X" with no fallback and default "D.DIR" gives "X.DIR".
    std::string_view f = !fallback.empty() ? fallback : !given.empty() ? given : dflt;
    return merge_name(merge_name(g, f), dflt);
}

}  // namespace tv
