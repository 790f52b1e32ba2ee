/*
 * Brings the starting directory into one DOS form, then finds how the disk spells it. The
 * normalised text is upper case without a trailing backslash, which the component loop of the
 * spelling lookup relies on.
 */
#include "indexing/start_path.h"

#include <cstring>
#include <string>

#include "indexing/walk/filedirx.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"

namespace tv {
namespace {

constexpr size_t kWholeLimit = 64;  // drive, colon and path

}  // namespace

void normalise_start_path(char* setting) {
    std::string path(setting + 2);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.empty()) {
        setting[2] = '\0';
        return;
    }
    for (char& c : path) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    if (path.front() != '\\') path.insert(path.begin(), '\\');
    // The cut may end just after a backslash, so the trailing one is dropped only afterwards.
    if (path.size() > kWholeLimit - 2) path.resize(kWholeLimit - 2);
    if (path.size() > 1 && path.back() == '\\') path.pop_back();
    // Every path below the drive's root, written as the walk writes its own.
    std::string plain = platform::clamp_to_root(path);
    std::string normal = plain.empty() ? "" : "\\" + plain;
    std::memcpy(setting + 2, normal.c_str(), normal.size() + 1);
}

bool start_path_is_plain(const char* path) {
    return !std::strpbrk(path, "*?");
}

std::string spelt_start_path(const std::string& working_path) {
    std::string spelt;
    std::string dos_prefix = working_path.substr(0, 2);
    size_t at = 2;
    while (at < working_path.size()) {
        size_t end = working_path.find('\\', at + 1);
        if (end == std::string::npos) end = working_path.size();
        // For "X:\GAMES\DOOM", at is 2 and end is 8, so the component is the 5 characters "GAMES".
        const std::string component = working_path.substr(at + 1, end - at - 1);
        const std::string spec = dos_prefix + "\\" + component;
        EntryList found;
        // More than 16 matches leave found empty, and the component then keeps its DOS name.
        find_entries(spec.c_str(), found, 16);
        std::string name = component;
        for (const platform::FoundEntry& e : found) {
            if ((e.attrib & platform::kAttrDirectory) && !e.long_name.empty()) {
                name = e.long_name;
                break;
            }
        }
        spelt += "\\" + name;
        // The search prefix grows by DOS names, while only the result takes the long ones.
        dos_prefix = spec;
        at = end;
    }
    return spelt;
}

}  // namespace tv
