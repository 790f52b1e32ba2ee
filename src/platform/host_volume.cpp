/*
 * Serves a drive from a host directory. Methods that take a path first pass it through
 * resolve_below_root, and one it refuses makes them fail before the host is touched. The work
 * itself is then done by the shared host file, directory, space and label functions on the
 * resolved path.
 */
#include "platform/host_volume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_directory.h"
#include "platform/host_file.h"
#include "platform/host_path.h"
#include "platform/host_space.h"

namespace tv::platform {

HostVolume::HostVolume(std::string root, LabelSources label_sources)
    : root_(std::move(root)), label_sources_(std::move(label_sources)) {}

bool HostVolume::list(std::string_view dir, std::vector<FoundEntry>& out) {
    out.clear();
    auto path = resolve_below_root(root_, dir);
    return path && list_host_directory(*path, out);
}

std::optional<std::string> HostVolume::host_folder(std::string_view dir) const {
    return resolve_below_root(root_, dir);
}

std::unique_ptr<FileBackend> HostVolume::open(std::string_view path, OpenMode mode) {
    auto host = resolve_below_root(root_, path);
    if (!host) return nullptr;
    return open_host_backend(*host, mode);
}

bool HostVolume::remove(std::string_view path) {
    auto host = resolve_below_root(root_, path);
    struct stat st {};
    // A directory is refused, and lstat keeps a link from being mistaken for its target.
    if (!host || lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (unlink(host->c_str()) == 0) return true;
    record_write_failure(errno);
    return false;
}

bool HostVolume::rename(std::string_view from, std::string_view to) {
    auto source = resolve_below_root(root_, from);
    auto target = resolve_below_root(root_, to);
    // An empty path, or one of nothing but "..", resolves to the root itself, which must be
    // neither moved nor used as a target.
    return source && target && *source != root_ && *target != root_ &&
           rename_host_path(*source, *target);
}

bool HostVolume::space(DiskSpace& out) {
    return host_disk_space(root_, out);
}

bool HostVolume::label(VolumeLabel& out) {
    return mount_label(root_, MountMatch::MountPoint, out, label_sources_);
}

bool HostVolume::write_label(const char*) {
    return false;
}

std::optional<std::string> HostVolume::host_path(std::string_view path) {
    auto host = resolve_below_root(root_, path);
    // The root counts as having no host path, so callers cannot take the drive's own folder for an
    // entry in it.
    if (!host || *host == root_) return std::nullopt;
    return host;
}

}  // namespace tv::platform
