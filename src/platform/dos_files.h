// The DOS view of files and drives.
//
// Names.  A name with a drive letter and colon ("A:\\GAMES\\DOOM.ZIP") lies on a
// mapped drive (drives.h).  Any other name is a host path: '/' and '\\' both
// separate directories, "~/" at the start is the home directory, and a path is
// resolved component by component without regard to letter case when the exact
// path does not exist (an exact match wins).  A DOS short name (see below) of a
// host entry resolves to that entry.  A new file is created under the name as
// given.  ".." at a drive's root stays at the root, so no DOS path leaves its drive.
//
// Short names.  Every directory entry has a DOS name: its upper-cased name when
// that is a valid 8.3 name, otherwise a deterministic short name in the manner of
// VFAT (first letters of the name, "~1", "~2", ..., first three letters of the
// extension), unique in its directory and the same on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_pattern.h"

namespace tv::platform {

class HostNameList;

enum DosAttr : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrLabel = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// One directory entry as find first / find next return it.
struct FoundEntry {
    char name[13] = {};  // the DOS name, "NAME.EXT" or "NAME", NUL-terminated
    uint8_t attrib = 0;
    uint16_t time = 0;  // DOS packed time
    uint16_t date = 0;  // DOS packed date (before 1980: 1 January 1980, 00:00)
    uint32_t size = 0;  // above 4294967295: 4294967295
    // The name as the medium spells it (the host's bytes, a VFAT long name or an
    // ISO image's Joliet or Rock Ridge name in UTF-8) when that is not the DOS
    // name; empty otherwise.
    std::string long_name;
};

// Find first / find next.  The specification is a directory followed by a name
// pattern with the DOS wildcards * and ? ("A:\\GAMES\\*.*", "~/cnf/*.CNF").  Normal
// files are always found (read-only and archive bits do not matter); hidden,
// system and directory entries only when their bit is in attrs.  "." and ".."
// are returned for subdirectories, as DOS does.  A directory that cannot be read
// answers nothing; a damaged disk records a critical error.
class DirSearch {
  public:
    bool first(std::string_view search_spec, uint8_t attrs, FoundEntry& out);
    bool next(FoundEntry& out);

  private:
    bool wanted(const FoundEntry& e) const;
    bool open_host_folder(const std::string& folder);

    std::vector<FoundEntry> found_;  // the dots, or a drive volume's whole listing
    size_t pos_ = 0;
    // A host folder's names after the dots: each entry is looked at only when the
    // search reaches it (a walk that stops at the file limit leaves the rest).
    std::shared_ptr<const HostNameList> names_;
    std::string folder_;
    size_t name_pos_ = 0;
    DosPattern pattern_{""};
    uint8_t attrs_ = 0;
};

// The free-space answer of DOS function 36h.
struct DiskSpace {
    uint16_t sectors_per_cluster = 0;
    uint16_t available_clusters = 0;
    uint16_t bytes_per_sector = 0;
    uint16_t total_clusters = 0;
};

enum class SpaceAnswer { Ok, InvalidDrive, Failed };

// Free space of a drive: 1 = A ... 26 = Z, 0 = the current drive (the host file
// system of the current directory).  Failed means a critical error was recorded
// (a drive that is not ready, a damaged image).  The products of the answer fit
// in 32 bits.
SpaceAnswer disk_space(int drive, DiskSpace& out);

// The volume label of a drive (FCB search for attribute 08h): false when the disk
// has none or cannot be read (a critical error is then recorded).
struct VolumeLabel {
    char name[12] = {};  // 11 characters, blank-padded, NUL
    uint16_t time = 0, date = 0;
};
bool read_volume_label(int drive, VolumeLabel& out);
// Creates the label of an unlabelled disk, or renames an existing one; false
// when the drive cannot take a label (a host directory, a read-only image).
bool create_volume_label(int drive, const char* name11);
bool rename_volume_label(int drive, const char* old11, const char* new11);

// The drive a name lies on: 1-26 for a drive letter, 0 for a host path.
int drive_of(std::string_view name);

// The DOS path of the host's current directory, with its '/' separators.
bool current_directory(std::string& out);

}  // namespace tv::platform
