// HYPER archives: one header per member, each followed by the member's name and
// packed data; the archive ends with the file, after a member's data.
//
// Member header (22 bytes):
//
//   +0 1Ah   +1 "HP" (packed) or "ST" (stored)   +3 version   +4 packed (32)
//   +8 size (32)   +12 time   +14 date   +16 checksum (32)   +20 attributes
//   +21 name length, then the name (a DOS path, '\' between directories)
#include <cstdio>

#include "catalog/catalog.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kCorrupted = " is corrupted or not a HYPER archive\n";

constexpr size_t kHeaderSize = 22;
constexpr size_t kKind = 1;
constexpr size_t kPackedSize = 4;
constexpr size_t kSize = 8;
constexpr size_t kTime = 12;
constexpr size_t kDate = 14;
constexpr size_t kNameLength = 21;

bool known_kind(const uint8_t* p) {
    return (p[0] == 'H' && p[1] == 'P') || (p[0] == 'S' && p[1] == 'T');
}

}  // namespace

void hyper_members(platform::File& f, const ArchiveJob& job) {
    while (true) {
        uint8_t header[kHeaderSize];
        const size_t got = f.read(header, sizeof header);
        // A header cut short by the end of the file (a trailing 1Ah, say): the
        // archive is complete.
        if (got < sizeof header && !f.error()) return;
        if (got != sizeof header || !known_kind(header + kKind)) {
            job.corrupted(kCorrupted);
            return;
        }
        char name[256];
        const size_t name_length = header[kNameLength];
        if (!read_exact(f, name, name_length)) {
            job.corrupted(kCorrupted);
            return;
        }
        FileRecord& member = new_member(job);
        set_member_name(member, name, name_length, "\\", true);
        member.date = le16(header + kDate);
        member.time = le16(header + kTime);
        member.size = le32(header + kSize);
        if (!commit_member()) return;
        if (memory_almost_out()) return;
        if (!f.seek(le32(header + kPackedSize), SEEK_CUR)) {
            job.corrupted(kCorrupted);
            return;
        }
    }
}

}  // namespace readers

void hypadd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::hyper_members(*file, job);
    file->close();
}

}  // namespace tv
