/*
 * Mounts a size-limited tmpfs over a temporary folder and lets a test use up its space or forbid
 * writing. The other calls work on the folder itself, so without the mount fill would write to the
 * host's disk; check mounted() first.
 */
#include "small_disk.h"

#include <sys/mount.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace tv::test {

SmallDisk::SmallDisk(int kib) {
    std::string options = "size=" + std::to_string(kib) + "k";
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // The folder can only be removed once unmounted, and dir_ goes after this body. MNT_DETACH
    // works even with files still open.
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

bool SmallDisk::make_read_only() {
    return mounted_ && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                               nullptr) == 0;
}

void SmallDisk::fill(const std::string& name) {
    std::FILE* f = std::fopen(file(name).c_str(), "wb");
    if (!f) return;
    // Unbuffered, so a full disk shows in the write that hits it.
    std::setvbuf(f, nullptr, _IONBF, 0);
    char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    // Single bytes take up a remainder smaller than a block.
    while (std::fputc(0, f) != EOF) {
    }
    std::fclose(f);
}

std::string SmallDisk::listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
}

}  // namespace tv::test
