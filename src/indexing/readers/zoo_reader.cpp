// ZOO archives: an archive header, then a chain of directory entries, each
// pointing to the next one, to its member's data and to its comment.  An entry
// whose data position is 0 ends the chain.
//
// Archive header (43 bytes read):
//
//   +0  text "ZOO 2.10 Archive.^Z" (20)   +20 tag FDC4A7DCh (32)
//   +24 first entry (32)   +28 minus the first entry (32)   +32 versions, type
//   +35 archive comment position (32)   +39 archive comment length (16)
//   +41 version data
//
// Directory entry (51 bytes read; type 2 entries carry more after them):
//
//   +0  tag FDC4A7DCh (32)   +4 type   +5 method   +6 next entry (32)
//   +10 data position (32)   +14 date   +16 time   +18 CRC-16
//   +20 size (32)   +24 packed (32)   +28 versions   +30 deleted flag
//   +31 structure   +32 comment position (32)   +36 comment length (16)
//   +38 file name, 13 bytes, NUL-terminated
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "core/settings.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kCorrupted = " is corrupted or not a ZOO archive\n";

constexpr uint32_t kTag = 0xFDC4A7DC;

constexpr size_t kArchiveHeaderSize = 43;
constexpr size_t kArchiveTag = 20;
constexpr size_t kFirstEntry = 24;
constexpr size_t kArchiveCommentAt = 35;
constexpr size_t kArchiveCommentLength = 39;

constexpr size_t kEntrySize = 51;
constexpr size_t kEntryTag = 0;
constexpr size_t kNextEntry = 6;
constexpr size_t kDataAt = 10;
constexpr size_t kDate = 14;
constexpr size_t kTime = 16;
constexpr size_t kSize = 20;
constexpr size_t kDeleted = 30;
constexpr size_t kCommentAt = 32;
constexpr size_t kCommentLength = 36;
constexpr size_t kName = 38;
constexpr size_t kNameField = 13;

constexpr size_t kMaxComment = 1023;

enum class CommentResult { Done, Corrupted, OutOfMemory };

// Reads the comment at a position into a record.
CommentResult read_comment(platform::File& f, uint32_t at, size_t length, FileRecord& r) {
    char text[kMaxComment + 1];
    const size_t n = std::min(length, kMaxComment);
    if (!f.seek(at, SEEK_SET) || !read_exact(f, text, n)) return CommentResult::Corrupted;
    if (set_comment_text(text, r, n)) return CommentResult::OutOfMemory;
    return CommentResult::Done;
}

// A failed comment ends the archive with its message; true when it did.
bool comment_failed(CommentResult result, const ArchiveJob& job) {
    if (result == CommentResult::Corrupted) job.corrupted(kCorrupted);
    if (result == CommentResult::OutOfMemory) show_message("Out of memory in zooadd", 0);
    return result != CommentResult::Done;
}

}  // namespace

void zoo_members(platform::File& f, const ArchiveJob& job) {
    uint8_t header[kArchiveHeaderSize];
    if (!read_exact(f, header, sizeof header) || le32(header + kArchiveTag) != kTag) {
        job.corrupted(kCorrupted);
        return;
    }
    const bool comments = settings().extract_comments != 0;
    const size_t archive_comment = le16(header + kArchiveCommentLength);
    if (comments && archive_comment > 0 &&
        comment_failed(read_comment(f, le32(header + kArchiveCommentAt), archive_comment,
                                    file_at(job.archive)),
                       job))
        return;

    uint32_t at = le32(header + kFirstEntry);
    while (true) {
        uint8_t entry[kEntrySize];
        if (!f.seek(at, SEEK_SET) || !read_exact(f, entry, sizeof entry) ||
            le32(entry + kEntryTag) != kTag) {
            job.corrupted(kCorrupted);
            return;
        }
        if (le32(entry + kDataAt) == 0) return;
        if (entry[kDeleted] == 0 && !job.only_comments()) {
            FileRecord& member = new_member(job);
            char name[kNameField];
            std::memcpy(name, entry + kName, kNameField);
            name[kNameField - 1] = '\0';
            set_member_name(member, name, kNameField, "", true);
            member.date = le16(entry + kDate);
            member.time = le16(entry + kTime);
            member.size = le32(entry + kSize);
            const size_t comment = le16(entry + kCommentLength);
            if (comments && comment > 0 &&
                comment_failed(read_comment(f, le32(entry + kCommentAt), comment, member), job))
                return;
            if (!commit_member()) return;
        }
        if (memory_almost_out()) return;
        // The chain has to move on beyond this entry, or it would never end.
        const uint32_t next = le32(entry + kNextEntry);
        if (next < uint64_t{at} + kEntrySize) {
            job.corrupted(kCorrupted);
            return;
        }
        at = next;
    }
}

}  // namespace readers

void zooadd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::zoo_members(*file, job);
    file->close();
}

}  // namespace tv
