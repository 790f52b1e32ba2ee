// The long-name section: after the last file record of a database file, where
// readers that count records never look, the names as the media spell them.
//
//   "TVLNAMES\n"                 magic line
//   "1\n"                        version line
//   per entry, subdirectory entries first, then file records, each kind in
//   strictly ascending number:
//     kind:1      'S' subdirectory entry, 'F' file record
//     number:4    the entry's / record's index in its section (little-endian)
//     length:2    bytes of the name, 1 to 65535 (little-endian)
//     name        the bytes, no terminator (any byte but NUL)
//   end:1         'E'
//
// Bytes after the end mark are ignored.  docs/DATABASE_FORMAT.md has the whole
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace tv {

constexpr const char* kLongNameMagic = "TVLNAMES";
constexpr const char* kLongNameVersion = "1";
constexpr size_t kLongNameMax = 65535;

enum class LongNameKind : uint8_t { Subdir = 'S', File = 'F' };

struct LongNameEntry {
    LongNameKind kind = LongNameKind::File;
    uint32_t number = 0;
    std::string name;
};

// Reads the section entry by entry, checking each against the counts of the
// records it refers to and against the order.
class LongNameReader {
  public:
    LongNameReader(platform::File& f, uint32_t subdirs, uint32_t files)
        : f_(f), subdirs_(subdirs), files_(files) {}

    enum class Start { Absent, Present, Damaged };
    // At the position after the last file record.  Absent: the file ends there,
    // or what follows is not the section (ignored, as by every reader).
    Start start();

    enum class Next { Entry, End, Damaged };
    Next next(LongNameEntry& e);

    // What was wrong, after Damaged.
    const char* damage() const { return damage_; }
    // Entries read so far.
    uint32_t entries() const { return entries_; }

  private:
    Next damaged(const char* why);
    platform::File& f_;
    uint32_t subdirs_, files_;
    bool seen_ = false;  // an entry was read: its kind and number bound the next
    LongNameKind last_kind_ = LongNameKind::Subdir;
    uint32_t last_number_ = 0;
    uint32_t entries_ = 0;
    const char* damage_ = "";
};

// Writes the section: its magic and version before the first entry, nothing at
// all when no entry comes, so a file without long names stays as it was.
class LongNameWriter {
  public:
    explicit LongNameWriter(platform::File& f) : f_(f) {}
    // An entry in the section's order (the caller's numbers keep it); a name
    // longer than kLongNameMax is cut there.  False when writing failed.
    bool add(LongNameKind kind, uint32_t number, const char* name, size_t length);
    // The end mark, when any entry was written.
    bool finish();
    bool empty() const { return !begun_; }

  private:
    platform::File& f_;
    bool begun_ = false;
};

}  // namespace tv
