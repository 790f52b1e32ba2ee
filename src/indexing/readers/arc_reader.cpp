// The ARC family (ARC, ARK, PAK, PKA, SDN): a chain of member headers, each
// followed by its packed data, ended by the marker 1Ah 00h.  Comments follow the
// marker, either as PAK extended records or as a comment area.
//
// Member header, after the marker byte 1Ah and the method byte:
//
//   +0              +13          +17    +19    +21    +23          +27
//   +---------------+------------+------+------+------+------------+
//   | name, 13 bytes | packed (32)| date | time | CRC  | size (32)  |  (no size for
//   | NUL-terminated |            |      |      |      |            |   method 1)
//   +---------------+------------+------+------+------+------------+
//
// PAK extended record, after the end marker (repeated; type 0 ends):
//
//   +0    +1     +2              +4            +8
//   | FEh | type | record number | length (32) | data ...   type 1 = comment,
//                                                           number 0 = the archive
//
// Comment area, after the end marker at P: 32-byte blocks: the archive's comment
// (when the signature block says P + 32), one block per member, then the
// signature block 50h 4Bh AAh 55h, P + 32 (32 bits), padding.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "core/names.h"
#include "core/settings.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kCorrupted = " is corrupted or not an ARC archive\n";

constexpr int kMarker = 0x1A;
constexpr int kFirstBadMethod = 0x80;
constexpr int kOldStoredMethod = 1;

constexpr size_t kHeaderSize = 27;
constexpr size_t kOldHeaderSize = 23;
constexpr size_t kNameField = 13;
constexpr size_t kPackedSize = 13;
constexpr size_t kDate = 17;
constexpr size_t kTime = 19;
constexpr size_t kSize = 23;

constexpr size_t kRecordHeadSize = 8;
constexpr uint8_t kRecordMark = 0xFE;
constexpr size_t kRecordType = 1;
constexpr size_t kRecordNumber = 2;
constexpr size_t kRecordLength = 4;
constexpr uint8_t kEndRecord = 0;
constexpr uint8_t kCommentRecord = 1;

constexpr size_t kAreaBlock = 32;
constexpr size_t kAreaPointer = 4;

constexpr uint32_t kMaxComment = 1023;

bool out_of_memory() {
    show_message("Out of memory in arcadd", 0);
    catalog().limit_reached = true;
    return false;
}

// The record a comment numbered n belongs to: the archive for 0, the n-th member
// recorded from this archive, or none.
FileRecord* comment_target(const ArchiveJob& job, uint32_t number, uint32_t recorded) {
    if (number == 0) return &file_at(job.archive);
    if (number <= recorded) return &file_at(static_cast<uint32_t>(job.archive + number));
    return nullptr;
}

void read_extended_records(platform::File& f, const ArchiveJob& job, uint32_t recorded) {
    while (true) {
        uint8_t head[kRecordHeadSize];
        if (!read_exact(f, head, sizeof head) || head[0] != kRecordMark ||
            head[kRecordType] == kEndRecord)
            return;
        const uint32_t length = le32(head + kRecordLength);
        uint32_t taken = 0;
        if (head[kRecordType] == kCommentRecord) {
            char text[kMaxComment + 1];
            taken = std::min(length, kMaxComment);
            if (!read_exact(f, text, taken)) {
                job.corrupted(kCorrupted);
                return;
            }
            FileRecord* target = comment_target(job, le16(head + kRecordNumber), recorded);
            if (target && set_comment_text(text, *target, taken)) {
                out_of_memory();
                return;
            }
        }
        if (!f.seek(length - taken, SEEK_CUR)) return;
    }
}

bool is_area_signature(const uint8_t* p) {
    return p[0] == 0x50 && p[1] == 0x4B && p[2] == 0xAA && p[3] == 0x55;
}

void read_comment_area(platform::File& f, const ArchiveJob& job, uint32_t recorded, int64_t p) {
    uint8_t block[kAreaBlock];
    do {
        if (!read_exact(f, block, sizeof block)) return;
    } while (!is_area_signature(block));
    if (!f.seek(p, SEEK_SET)) return;
    const bool archive_comment =
        le32(block + kAreaPointer) == static_cast<uint32_t>(p + kAreaBlock);
    char text[kAreaBlock + 1];
    if (archive_comment) {
        if (!read_exact(f, text, kAreaBlock)) return;
        if (set_comment_text(text, file_at(job.archive), kAreaBlock)) {
            out_of_memory();
            return;
        }
    }
    if (!f.seek(p + kAreaBlock, SEEK_SET)) return;
    for (uint32_t n = 1; n <= recorded; ++n) {
        if (!read_exact(f, text, kAreaBlock)) return;
        if (is_area_signature(reinterpret_cast<const uint8_t*>(text))) return;
        if (set_comment_text(text, *comment_target(job, n, recorded), kAreaBlock)) {
            out_of_memory();
            return;
        }
    }
}

}  // namespace

void arc_members(platform::File& f, const ArchiveJob& job) {
    uint32_t recorded = 0;
    while (true) {
        const int marker = f.getc();
        const int method = f.getc();
        if (marker != kMarker || method < 0 || method >= kFirstBadMethod) {
            job.corrupted(kCorrupted);
            return;
        }
        if (method == 0) break;
        const size_t header_size = method == kOldStoredMethod ? kOldHeaderSize : kHeaderSize;
        uint8_t header[kHeaderSize];
        if (!read_exact(f, header, header_size)) {
            job.corrupted(kCorrupted);
            return;
        }
        const uint32_t packed = le32(header + kPackedSize);
        if (!job.only_comments()) {
            FileRecord& member = new_member(job);
            char name[kNameField];
            std::memcpy(name, header, kNameField);
            name[kNameField - 1] = '\0';
            split_name_ext(name, member.name, member.ext);
            member.date = le16(header + kDate);
            member.time = le16(header + kTime);
            member.size = method == kOldStoredMethod ? packed : le32(header + kSize);
            if (!commit_member()) return;
            ++recorded;
        }
        if (!f.seek(packed, SEEK_CUR)) {
            job.corrupted(kCorrupted);
            return;
        }
        if (memory_almost_out()) return;
    }
    if (!settings().extract_comments) return;
    const int64_t p = f.tell();
    uint8_t peek[kRecordHeadSize];
    if (f.read(peek, sizeof peek) == 0 || !f.seek(p, SEEK_SET)) return;
    if (peek[0] == kRecordMark)
        read_extended_records(f, job, recorded);
    else
        read_comment_area(f, job, recorded, p);
}

}  // namespace readers

void arcadd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::arc_members(*file, job);
    file->close();
}

}  // namespace tv
