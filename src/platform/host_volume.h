// A host directory as a drive's volume: the DOS view of the tree below it
// (host_directory.h), names resolved as host_path.h says, ".." stopping at the
// root.  Its space is that of the host file system; its label is that of the
// device mounted there, and it cannot take a new one.
#pragma once

#include <optional>
#include <string>

#include "platform/mount_label.h"
#include "platform/volume.h"

namespace tv::platform {

class HostVolume : public Volume {
  public:
    explicit HostVolume(std::string root, LabelSources label_sources = {});

    bool list(std::string_view dir, std::vector<FoundEntry>& out) override;
    // The host folder of a directory of the volume, or nothing.
    std::optional<std::string> host_folder(std::string_view dir) const;
    std::unique_ptr<FileBackend> open(std::string_view path, OpenMode mode) override;
    bool remove(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool space(DiskSpace& out) override;
    bool label(VolumeLabel& out) override;
    bool write_label(const char* name11) override;
    std::optional<std::string> host_path(std::string_view path) override;

  private:
    std::string root_;
    LabelSources label_sources_;
};

}  // namespace tv::platform
