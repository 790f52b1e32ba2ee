// The DOS view of a host directory.  DOS sees regular files and directories, each
// under its DOS name (short_names.h), with DOS attributes: directory; hidden when
// the name starts with '.'; read-only when the file is not writable; archive
// always; system never.  A symbolic link to a file is that file.  A link to a
// directory is skipped: DOS has no links, and following one could lead out of a
// drive's tree or round in a circle.  Dangling links, devices, pipes and sockets
// are skipped too (opening a pipe could wait for ever).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/short_names.h"

namespace tv::platform {

// Every name of a host directory except "." and "..", sorted bytewise, with the
// DOS name of each (also of those DOS does not see, so the names do not depend on
// what the entries are).  Held compactly, since a folder may hold a million
// entries: the name bytes in large chunks, a position per name, and 13 bytes for
// its DOS name.
class HostNameList {
  public:
    size_t size() const { return offsets_.size(); }
    std::string_view host(size_t i) const {
        uint32_t at = offsets_[i];
        const char* name = chunks_[at / kChunk].get() + at % kChunk;
        return {name, std::strlen(name)};
    }
    const char* dos(size_t i) const { return dos_[i].data(); }

    // Reads a directory now; null when it cannot be read.
    static std::shared_ptr<const HostNameList> read(const std::string& dir);

  private:
    static constexpr uint32_t kChunk = 1 << 20;
    void add(std::string_view name);

    std::vector<std::unique_ptr<char[]>> chunks_;
    uint32_t used_ = kChunk;  // bytes taken in the last chunk
    std::vector<uint32_t> offsets_;
    std::vector<ShortName> dos_;
};
using HostNames = std::shared_ptr<const HostNameList>;

// The names of a directory; null when it cannot be read.  The last few
// directories' lists are kept (opening files by DOS name reads them again and
// again).
HostNames read_host_names(const std::string& dir);

// Whether DOS sees the entry at host path; st receives what the entry is (the
// link's target for a link to a file).
bool in_dos_view(const std::string& path, struct stat& st);

// The directory entry DOS finds for a host entry of that name and stat.
FoundEntry dos_entry(const std::string& path, std::string_view name, std::string_view dos_name,
                     const struct stat& st);

// The entry DOS sees for name i of a directory's list (stat-ed now); false when
// DOS does not see it.
bool host_entry(const std::string& dir, const HostNameList& names, size_t i, FoundEntry& out);

// The DOS view of a directory, in host-name order.  false when it cannot be read.
bool list_host_directory(const std::string& dir, std::vector<FoundEntry>& out);

// The host path of an entry of dir ("dir/name"; the root gives "/name").
std::string join_host_path(const std::string& dir, std::string_view name);

}  // namespace tv::platform
