#include "indexing/start_path.h"

#include <cstring>
#include <string>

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

}  // namespace tv
