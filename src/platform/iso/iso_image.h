// An ISO 9660 image (a CD-ROM as a file) as a read-only Volume, read with
// libiso9660 from libcdio.
//
// Names: Rock Ridge names when the image has them, else Joliet names, else the
// ISO 9660 names without their ";1" version; each gets its DOS name by the short-
// name rules of host entries (short_names.h).  The label is the volume
// identifier, the total size the volume space, and nothing is free.  Labels and
// files cannot be written ("Write protect").
//
// Damage is a critical error, as on a FAT image: a directory or file whose extent
// lies outside the image (a cut image) records "Sector not found", a directory
// that lies on its own path (a loop) "General failure"; the directory is then
// unreadable.
#pragma once

#include <memory>
#include <string>

#include "platform/volume.h"

namespace tv::platform {

// Whether the file holds an ISO 9660 volume: a volume descriptor ("CD001") at
// sector 16.
bool is_iso9660_image(const std::string& host_path);

// Opens the image; null when it cannot be read as ISO 9660 ("Unknown media type"
// is then recorded).
std::unique_ptr<Volume> open_iso_image(const std::string& host_path);

}  // namespace tv::platform
