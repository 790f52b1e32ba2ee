/*
 * Tells directories apart by a pair of numbers, so that two paths to the same place compare equal.
 * A drive path is tried first as a disk image, then as a host folder below the drive's mapping;
 * other names go straight to the host's stat().
 */
#include "platform/dir_identity.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/fat/fat_image.h"
#include "platform/host_path.h"

namespace tv::platform {
namespace {

bool host_identity(const std::string& path, DirectoryId& out) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    out.volume = static_cast<uint64_t>(st.st_dev);
    out.node = static_cast<uint64_t>(st.st_ino);
    return true;
}

}  // namespace

bool directory_identity(std::string_view dir, DirectoryId& out) {
    std::optional<DrivePath> dp = split_drive_path(dir);
    if (!dp) return host_identity(resolve_host_path(dir), out);
    // A disk image (a changer's too) tells its directories by first cluster.
    uint32_t cluster = 0;
    if (Volume* volume = drive_volume(dp->letter);
        volume && fat_directory_cluster(*volume, dp->path, cluster)) {
        // An image's cluster numbers mean something only within that image, so the drive letter
        // stands in for the device.
        out.volume = static_cast<uint64_t>(dp->letter);
        out.node = cluster;
        return true;
    }
    std::string root = expand_home(drive_mapping(dp->letter));
    struct stat st {};
    if (root.empty() || stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::optional<std::string> host = resolve_below_root(root, dp->path);
    // out is written only on success.
    return host && host_identity(*host, out);
}

}  // namespace tv::platform
