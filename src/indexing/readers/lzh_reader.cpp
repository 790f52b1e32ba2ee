// LHA archives (.LZH, .LZS) with headers of levels 0, 1 and 2: one header per
// member, each followed by its packed data; a header-size byte of 0 ends the
// archive.
//
// Levels 0 and 1 (offsets from the header-size byte):
//
//   +0 header size (bytes from +2 to the end of the header)  +1 checksum
//   +2 method "-lh5-"  +7 packed (32)  +11 size (32)  +15 DOS time (low word),
//   DOS date (high word)  +19 attribute  +20 level  +21 name length  +22 name
//   then the CRC-16 (2); level 1 then an OS byte and the size of the first
//   extended header (its extended headers count in the packed size).
//
// Level 2:
//
//   +0 header size (16, the whole header)  +2 method  +7 packed (32)
//   +11 size (32)  +15 UNIX time (32, UTC)  +19 reserved  +20 level 2
//   +21 CRC-16  +23 OS  +24 size of the first extended header (16)
//   +26 extended headers, each: type (1), data, size of the next one (16); its
//       size counts all three.  Type 00h: header CRC, 01h: file name, 02h:
//       directory name (not needed), others: attributes, times, owners.
//
// Stored names separate directories with '\' (DOS), '/' (UNIX) or FFh (the
// directory headers of levels 1 and 2); the member's name is what follows the
// last of them.
#include <algorithm>
#include <cstdio>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kCorrupted = " is corrupted or not an LZH archive\n";
constexpr const char* kUnknownLevel = " header format not recognized or not an LZH archive\n";

constexpr size_t kBaseSize = 22;  // up to the name length of levels 0 and 1
constexpr size_t kHeaderSize = 0;
constexpr size_t kPackedSize = 7;
constexpr size_t kSize = 11;
constexpr size_t kTimeStamp = 15;
constexpr size_t kLevel = 20;
constexpr size_t kNameLength = 21;
constexpr size_t kNameStart = 22;

constexpr size_t kLevel0Tail = 2;       // CRC
constexpr size_t kLevel1Tail = 5;       // CRC, OS, size of the first extended header
constexpr size_t kHeaderSizeStart = 2;  // levels 0 and 1 count from here

constexpr size_t kLevel2BaseSize = 26;
constexpr size_t kLevel2FirstExtSize = 24;
constexpr size_t kExtTypeAndNext = 3;  // type byte and the next size
constexpr uint8_t kExtFileName = 0x01;
constexpr size_t kMaxName = 255;

constexpr std::string_view kSeparators{"\\/\xff", 3};

struct Member {
    char name[kMaxName + 1] = {};
    size_t name_length = 0;
    int64_t data_at = 0;  // where the packed data starts
};

// Levels 0 and 1: the name is in the base header.
bool read_level01(platform::File& f, const uint8_t (&base)[kBaseSize], int64_t start, Member& m) {
    m.name_length = base[kNameLength];
    if (!read_exact(f, m.name, m.name_length)) return false;
    const size_t tail = base[kLevel] == 0 ? kLevel0Tail : kLevel1Tail;
    // A level-0 header may carry an extension area after the CRC: the header size
    // covers it.  The data never starts inside the name and its tail.
    const int64_t by_size = start + static_cast<int64_t>(kHeaderSizeStart + base[kHeaderSize]);
    const int64_t by_name = start + static_cast<int64_t>(kNameStart + m.name_length + tail);
    m.data_at = std::max(by_size, by_name);
    return true;
}

// Level 2: the name is in the file-name extended header.
bool read_level2(platform::File& f, const uint8_t (&base)[kBaseSize], int64_t start, Member& m) {
    uint8_t more[kLevel2BaseSize - kBaseSize];
    if (!read_exact(f, more, sizeof more)) return false;
    const size_t header_size = le16(base + kHeaderSize);
    size_t at = kLevel2BaseSize;  // offset of the extended header being read
    size_t size = le16(more + (kLevel2FirstExtSize - kBaseSize));
    while (size != 0) {
        if (size < kExtTypeAndNext || at + size > header_size) return false;
        const int type = f.getc();
        if (type < 0) return false;
        const size_t data = size - kExtTypeAndNext;
        if (type == kExtFileName) {
            if (data > kMaxName || !read_exact(f, m.name, data)) return false;
            m.name_length = data;
        } else if (!f.seek(static_cast<int64_t>(data), SEEK_CUR)) {
            return false;
        }
        uint8_t next[2];
        if (!read_exact(f, next, sizeof next)) return false;
        at += size;
        size = le16(next);
    }
    // What is left of the header after its extended headers (padding) is skipped.
    if (at > header_size) return false;
    m.data_at = start + static_cast<int64_t>(header_size);
    return true;
}

}  // namespace

void lzh_members(platform::File& f, const ArchiveJob& job) {
    while (true) {
        const int64_t start = f.tell();
        uint8_t base[kBaseSize];
        const int header_size = f.getc();
        if (header_size <= 0) return;  // the end marker, or an archive without one
        base[kHeaderSize] = static_cast<uint8_t>(header_size);
        if (!read_exact(f, base + 1, kBaseSize - 1)) {
            job.corrupted(kCorrupted);
            return;
        }
        const uint8_t level = base[kLevel];
        if (level > 2) {
            write_strings(false, {job.directory().c_str(), job.name, kUnknownLevel});
            return;
        }
        Member m;
        bool ok = level == 2 ? read_level2(f, base, start, m) : read_level01(f, base, start, m);
        if (!ok) {
            job.corrupted(kCorrupted);
            return;
        }
        FileRecord& member = new_member(job);
        set_member_name(member, m.name, m.name_length, kSeparators, true);
        if (!set_member_long_name(member, m.name, m.name_length, kSeparators)) {
            show_message("Out of memory in lzhadd", 0);
            return;
        }
        if (level == 2) {
            unix_to_dos(le32(base + kTimeStamp), member.date, member.time);
        } else {
            member.time = le16(base + kTimeStamp);
            member.date = le16(base + kTimeStamp + 2);
        }
        member.size = le32(base + kSize);
        if (!commit_member()) return;
        if (!f.seek(m.data_at + le32(base + kPackedSize), SEEK_SET)) {
            job.corrupted(kCorrupted);
            return;
        }
    }
}

}  // namespace readers

void lzhadd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::lzh_members(*file, job);
    file->close();
}

}  // namespace tv
