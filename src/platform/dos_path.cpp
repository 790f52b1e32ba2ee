/*
 * Splits a DOS name into drive letter and path, and reduces the path to plain components joined by
 * backslashes.
 */
#include "platform/dos_path.h"

#include <vector>

#include "platform/dos_files.h"

namespace tv::platform {

int drive_of(std::string_view name) {
    if (name.size() < 2 || name[1] != ':') return 0;
    char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return 0;
}

std::optional<DrivePath> split_drive_path(std::string_view name) {
    int drive = drive_of(name);
    if (drive == 0) return std::nullopt;
    DrivePath dp;
    dp.letter = static_cast<char>('A' + drive - 1);
    dp.path = clamp_to_root(name.substr(2));
    return dp;
}

std::string clamp_to_root(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The bound includes path.size(), so an empty last part is met and dropped; start then becomes
    // size + 1 and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // With nothing left to remove, ".." is ignored: "\GAMES\..\..\DOOM.ZIP" becomes
            // "DOOM.ZIP".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '\\';
        out += part;
    }
    return out;
}

}  // namespace tv::platform
