// A drive's file system, as the mapped drives see it.  Two kinds implement it: a
// host directory (host_volume.h) and a FAT disk image (fat_image.h).  Paths given
// to a Volume are DOS paths below its root: components separated by '\\', no drive,
// no leading separator ("" is the root, "GAMES\\DOOM\\README.TXT" a file).  Failures
// that DOS reported as critical errors are recorded with record_critical_error().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file.h"

namespace tv::platform {

class Volume {
  public:
    virtual ~Volume() = default;
    // Every entry of a directory except "." and "..", in the directory's order.
    // false when the path is not a directory or cannot be read.
    virtual bool list(std::string_view dir, std::vector<FoundEntry>& out) = 0;
    // Opens a file; null when it cannot be opened.
    virtual std::unique_ptr<FileBackend> open(std::string_view path, OpenMode mode) = 0;
    virtual bool remove(std::string_view path) = 0;
    virtual bool rename(std::string_view from, std::string_view to) = 0;
    // Free and total space, as DOS function 36h answers.
    virtual bool space(DiskSpace& out) = 0;
    // The label entry of the root directory; false when there is none.
    virtual bool label(VolumeLabel& out) = 0;
    // Creates or renames the label; false when the volume cannot take one.
    virtual bool write_label(const char* name11) = 0;
    // The host path of a file of the volume, for a volume made of host files
    // (saves write beside it and rename into place); nullopt otherwise.
    virtual std::optional<std::string> host_path(std::string_view) { return std::nullopt; }
};

}  // namespace tv::platform
