// The DOS view of a host directory.  DOS sees regular files and directories, each
// under its DOS name (short_names.h), with DOS attributes: directory; hidden when
// the name starts with '.'; read-only when the file is not writable; archive
// always; system never.  A symbolic link to a file is that file.  A link to a
// directory is skipped: DOS has no links, and following one could lead out of a
// drive's tree or round in a circle.  Dangling links, devices, pipes and sockets
// are skipped too (opening a pipe could wait for ever).
#pragma once

#include <sys/stat.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace tv::platform {

struct HostName {
    std::string host;  // the name in the host directory
    std::string dos;   // its DOS name
};

// Every name of a host directory except "." and "..", sorted bytewise by host
// name, with DOS names given to all of them (also to those DOS does not see, so
// the names do not depend on what the entries are).  false when the directory
// cannot be read.
bool read_host_names(const std::string& dir, std::vector<HostName>& out);

// Whether DOS sees the entry at host path; st receives what the entry is (the
// link's target for a link to a file).
bool in_dos_view(const std::string& path, struct stat& st);

// The directory entry DOS finds for a host entry of that name and stat.
FoundEntry dos_entry(const std::string& path, std::string_view name, std::string_view dos_name,
                     const struct stat& st);

// The DOS view of a directory, in host-name order.  false when it cannot be read.
bool list_host_directory(const std::string& dir, std::vector<FoundEntry>& out);

// The host path of an entry of dir ("dir/name"; the root gives "/name").
std::string join_host_path(const std::string& dir, std::string_view name);

}  // namespace tv::platform
