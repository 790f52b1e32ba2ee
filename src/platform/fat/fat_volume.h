// The Volume of a FAT image (open_fat_image() makes it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fat/fat_directory.h"
#include "platform/fat/fat_fs.h"
#include "platform/volume.h"

namespace tv::platform {

class FatVolume final : public Volume {
  public:
    explicit FatVolume(std::shared_ptr<FatFs> fs) : fs_(std::move(fs)) {}

    bool list(std::string_view dir, std::vector<FoundEntry>& out) override;
    std::unique_ptr<FileBackend> open(std::string_view path, OpenMode mode) override;
    bool remove(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool space(DiskSpace& out) override;
    bool label(VolumeLabel& out) override;
    bool write_label(const char* name11) override;

    // The first cluster of a directory (the root's marker for the root); false when
    // the path is not a directory.
    bool directory_cluster(std::string_view dir, uint32_t& cluster);

  private:
    struct Found {
        bool is_directory = false;
        DirEntry entry;        // the entry named by the path's last component
        uint32_t cluster = 0;  // a directory's first cluster
    };
    // Follows a DOS path from the root.  A directory whose first cluster is already
    // on the path (a damaged entry pointing back at an ancestor) records "General
    // failure", so no walk of the tree goes round for ever.
    bool resolve(std::string_view path, Found& out);

    std::shared_ptr<FatFs> fs_;
    // The directories listed last and what they held, the latest first: a walk
    // lists each directory and then its parent (for the directory's own entry), so
    // the parent is listed again and again.  A label write drops them.
    struct Listing {
        std::string dir;
        std::vector<FoundEntry> entries;
    };
    static constexpr size_t kListingsKept = 4;
    std::vector<Listing> listed_;
    std::vector<DirSlot> slots_;  // the slots of the directory read last, kept for their room
    // The path resolved last and where it led: the walk asks for a directory's
    // first cluster and then lists it, each a resolve of the same path.
    bool resolved_known_ = false;
    std::string resolved_path_;
    Found resolved_;
    // Nothing but labels is ever written, so the free count is counted once.
    bool free_known_ = false;
    uint32_t free_clusters_ = 0;
};

}  // namespace tv::platform
