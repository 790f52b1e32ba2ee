// The Volume of an ISO 9660 image (open_iso_image() makes it).
#pragma once

#include <cdio/iso9660.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iso9660_library.h"
#include "platform/volume.h"

namespace tv::platform {

// One entry of an image's directory as the volume keeps it.
struct IsoEntry {
    std::string long_name;  // the Rock Ridge, Joliet or plain ISO 9660 name
    FoundEntry found;       // the DOS view: short name, attributes, date, size
    uint32_t lsn = 0;       // first sector of its extent
    uint32_t sectors = 0;   // sectors of its extent
    uint32_t bytes = 0;     // bytes of its extent
    bool is_directory = false;
};

class IsoVolume final : public Volume {
  public:
    // image_sectors: the length of the image file in 2048-byte sectors; lib: the
    // library that opened iso.
    IsoVolume(const Iso9660Library& lib, std::shared_ptr<iso9660_t> iso, uint32_t image_sectors);

    bool list(std::string_view dir, std::vector<FoundEntry>& out) override;
    std::unique_ptr<FileBackend> open(std::string_view path, OpenMode mode) override;
    bool remove(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool space(DiskSpace& out) override;
    bool label(VolumeLabel& out) override;
    bool write_label(const char* name11) override;

  private:
    struct Directory {
        std::string iso_path;             // as libiso9660 names it: "/", "/docs/"
        uint32_t lsn = 0;                 // its own extent (its "." entry)
        std::vector<uint32_t> ancestors;  // the extents of the directories above it
        std::vector<IsoEntry> entries;
    };
    // The entries of a DOS directory path, read once.  false (with the critical
    // error recorded) when the path is no directory or the disk is damaged.
    const Directory* directory(std::string_view dos_dir);
    // Reads the directory at out.iso_path, whose extent is lsn and bytes, into out.
    bool read_directory(uint32_t lsn, uint32_t bytes, Directory& out);
    bool inside_image(uint32_t lsn, uint32_t sectors) const;

    const Iso9660Library& lib_;
    std::shared_ptr<iso9660_t> iso_;
    uint32_t image_sectors_;
    std::map<std::string, Directory, std::less<>> directories_;  // by upper-cased DOS path
};

}  // namespace tv::platform
