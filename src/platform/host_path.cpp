/*
 * Turns typed names into host paths by walking them one component at a time and looking each up in
 * the directory reached so far. match_component does the lookup for both walks: resolve_host_path
 * accepts any entry, while resolve_below_root accepts only what DOS sees and stays below its root.
 * After the first component without a match, the rest are appended as typed.
 */
#include "platform/host_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/dos_path.h"
#include "platform/host_directory.h"
#include "platform/short_names.h"

namespace tv::platform {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool has_nul(std::string_view name) {
    return name.find('\0') != std::string_view::npos;
}

// Empty components are dropped, so "a//b\\" gives "a" and "b". The parts are views into path,
// which must outlive them.
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string home_directory() {
    // An empty HOME counts as unset; the password entry is tried next, then "/".
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

enum class Scope { AnyEntry, DosView };

bool entry_usable(const std::string& path, Scope scope) {
    struct stat st {};
    if (scope == Scope::AnyEntry) return lstat(path.c_str(), &st) == 0;
    return in_dos_view(path, st);
}

// The host name in dir that component stands for, or nullopt.
std::optional<std::string> match_component(const std::string& dir, std::string_view component,
                                           Scope scope) {
    // Trying the exact name first spares reading the directory in the common case.
    if (entry_usable(join_host_path(dir, component), scope)) return std::string(component);
    HostNames names = read_host_names(dir);
    if (!names) return std::nullopt;
    std::string upper = upper_ascii(component);
    // The DOS names of the whole list are tried before letter case is ignored, so a DOS name late
    // in the list beats a case match early in it. A hit outside the scope is passed over and the
    // search goes on.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < names->size(); ++i) {
            std::string_view host = names->host(i);
            bool hit = pass == 0 ? names->dos(i) == upper : equal_ignoring_case(host, component);
            if (hit && entry_usable(join_host_path(dir, host), scope)) return std::string(host);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string expand_home(std::string_view name) {
    if (name.size() >= 2 && name[0] == '~' && is_separator(name[1]))
        return home_directory() + "/" + std::string(name.substr(2));
    if (name == "~") return home_directory();
    return std::string(name);
}

std::string resolve_host_path(std::string_view name) {
    if (has_nul(name)) return {};
    std::string expanded = expand_home(name);
    std::string exact = expanded;
    for (char& c : exact)
        if (c == '\\') c = '/';
    struct stat st {};
    // A path that exists as typed needs no walk. Returning on an empty string here also makes the
    // look at expanded[0] below valid.
    if (exact.empty() || lstat(exact.c_str(), &st) == 0) return exact;

    bool absolute = is_separator(expanded[0]);
    std::string path = absolute ? "/" : "";
    bool matching = true;
    for (std::string_view part : split_components(expanded)) {
        std::string host(part);
        // With a folder "docs" and no "Docs", "Docs\\new.txt" becomes "docs/new.txt": the first
        // part is matched, the second is not found and stays as typed. "." and ".." are copied
        // without a lookup and do not end the matching.
        if (matching && part != "." && part != "..") {
            std::string dir = path.empty() ? "." : path;
            if (auto found = match_component(dir, part, Scope::AnyEntry))
                host = *found;
            else
                matching = false;
        }
        if (!path.empty() && path.back() != '/') path += '/';
        path += host;
    }
    return path;
}

std::optional<std::string> resolve_below_root(const std::string& root, std::string_view path) {
    // The host sees a NUL as the end of the path: "..\0x" would pass for a
    // name here and climb out of the root there.
    if (has_nul(path)) return std::nullopt;
    std::string host = root;
    bool matching = true;
    std::string clamped = clamp_to_root(path);
    for (std::string_view part : split_components(clamped)) {
        std::string name(part);
        if (matching) {
            if (auto found = match_component(host, part, Scope::DosView)) {
                name = *found;
            } else {
                // No match has two meanings. If the name is there but outside the DOS view, such
                // as a link to a directory, the path is refused; if nothing is there, the name is
                // kept so that a file can be created.
                struct stat st {};
                if (lstat(join_host_path(host, part).c_str(), &st) == 0) return std::nullopt;
                matching = false;
            }
        }
        host = join_host_path(host, name);
    }
    return host;
}

}  // namespace tv::platform
