// Volume labels of mounted host devices.  udev names a link in /dev/disk/by-label
// after each labelled device (with \xHH escapes, "\x20" for a blank); the mount
// table in /proc/self/mountinfo says which device is mounted where.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace tv::platform {

struct LabelSources {
    std::string by_label_dir = "/dev/disk/by-label";
    std::string mountinfo = "/proc/self/mountinfo";
};

enum class MountMatch {
    MountPoint,  // dir must be the mount point itself (a directory drive's root)
    Containing,  // the mount that holds dir (the current directory)
};

// The label of the device mounted at dir: its first 11 characters, blank-padded,
// characters outside printable ASCII given as '_'; date and time 0.  false when
// there is no such mount or its device has no label.
bool mount_label(const std::string& dir, MountMatch match, VolumeLabel& out,
                 const LabelSources& sources = {});

// "\x20"-style escapes of a by-label link name decoded.
std::string decode_hex_escapes(std::string_view name);

}  // namespace tv::platform
