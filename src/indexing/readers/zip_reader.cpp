// ZIP archives: the members of the central directory, found through the end
// record, so that a program in front of the archive (a self-extractor) does no
// harm.  A central directory that starts on the previous disk of a spanned set
// is read across one change of disk.
//
// End of central directory record (searched for back from the end of the file):
//
//   +0            +4     +6     +8      +10     +12       +16       +20     +22
//   +-------------+------+------+-------+-------+---------+---------+-------+-------
//   | 50 4B 05 06 | this | CD   | en-   | en-   | CD size | CD off- | com-  | com-
//   | "PK" 5 6    | disk | disk | tries | tries | (32)    | set on  | ment  | ment
//   |             |      |      | here  | all   |         | its disk| length| ...
//   +-------------+------+------+-------+-------+---------+---------+-------+-------
//
// Central file header (46 bytes, then the name, the extra field and the comment):
//
//   +0  50 4B 01 02     +4  made by        +6  needed        +8  flags
//   +10 method          +12 time           +14 date          +16 CRC-32 (32)
//   +20 packed (32)     +24 size (32)      +28 name length   +30 extra length
//   +32 comment length  +34 disk           +36 attributes (2 + 4)
//   +42 local header offset (32)
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kCorrupted =
    " is corrupted, continued on another disk or not a ZIP archive\n";

constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndThisDisk = 4;
constexpr size_t kEndDirectoryDisk = 6;
constexpr size_t kEndDirectorySize = 12;
constexpr size_t kEndDirectoryOffset = 16;
constexpr size_t kEndCommentLength = 20;

constexpr size_t kCentralSize = 46;
constexpr size_t kCentralTime = 12;
constexpr size_t kCentralDate = 14;
constexpr size_t kCentralSizeField = 24;
constexpr size_t kCentralNameLength = 28;
constexpr size_t kCentralExtraLength = 30;
constexpr size_t kCentralCommentLength = 32;

constexpr size_t kSignatureSize = 4;
constexpr size_t kMaxName = 512;
constexpr size_t kMaxComment = 1023;

// The search for the end record: blocks of 512 bytes from the end backwards,
// overlapping by 4 bytes, at most 4 of them.
constexpr int64_t kSearchBlock = 512;
constexpr int64_t kSearchStep = 508;
constexpr int kSearchAttempts = 4;

bool is_end_signature(const uint8_t* p) {
    return p[0] == 'P' && p[1] == 'K' && p[2] == 5 && p[3] == 6;
}

// Finds the end record; record gets its 22 bytes, at its position in the file.
bool find_end_record(platform::File& f, uint8_t (&record)[kEndRecordSize], int64_t& at) {
    const int64_t length = f.size();
    if (length < 0) return false;
    int64_t start = std::max<int64_t>(length - kSearchBlock, 0);
    uint8_t block[kSearchBlock];
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        if (!f.seek(start, SEEK_SET)) return false;
        const size_t n = f.read(block, sizeof block);
        if (n == 0) return false;
        bool moved = false;
        for (size_t k = n >= kSignatureSize ? n - kSignatureSize + 1 : 0; k-- > 0;) {
            if (!is_end_signature(block + k)) continue;
            if (k + kEndRecordSize <= n) {
                std::memcpy(record, block + k, kEndRecordSize);
                at = start + static_cast<int64_t>(k);
                return true;
            }
            // The record runs past this block: read it again from its start, unless
            // the block already reaches the end of the file (then it is no record).
            if (start + static_cast<int64_t>(n) < length) {
                start += static_cast<int64_t>(k);
                moved = true;
                break;
            }
        }
        if (moved) continue;
        if (start == 0) return false;
        start = std::max<int64_t>(start - kSearchStep, 0);
    }
    return false;
}

enum class ReadResult { Done, Short, Stopped };

class ZipReader {
  public:
    ZipReader(platform::File& file, const ArchiveJob& job) : file_(&file), job_(job) {}
    // The walk goes on with the disk the run was on.
    ~ZipReader() {
        other_disk_.reset();
        if (on_previous_disk_) insert(ArchiveJob::Disk::Run);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    void run();

  private:
    ReadResult zip_read(void* buf, size_t n);
    ReadResult skip(size_t n);
    bool go_to_previous_disk(uint32_t directory_offset);
    bool read_member(const uint8_t (&header)[kCentralSize]);
    void read_archive_comment();
    void insert(ArchiveJob::Disk disk) {
        if (job_.insert_disk) job_.insert_disk(disk);
        on_previous_disk_ = disk == ArchiveJob::Disk::Previous;
    }
    void corrupted() const { job_.corrupted(kCorrupted); }
    bool out_of_memory() const {
        show_message("Out of memory in zipadd", 0);
        catalog().limit_reached = true;
        return false;
    }

    platform::File* file_;
    std::unique_ptr<platform::File> other_disk_;
    const ArchiveJob& job_;
    bool spanning_ = false;
    bool on_previous_disk_ = false;
};

// Reads n bytes.  While the directory is known to span disks, a read that comes
// up short at the end of this disk asks for the next one and goes on from its
// start (one change of disk).
ReadResult ZipReader::zip_read(void* buf, size_t n) {
    size_t got = file_->read(buf, n);
    if (got == n) return ReadResult::Done;
    if (!spanning_) return ReadResult::Short;
    file_->close();
    write_strings(true, {"\vZIP file directory for ", job_.name, " spans disks, insert next disk\n",
                         "Hit space when ready, any other to stop indexing: "});
    std::unique_ptr<platform::File> next;
    if (ask_key(-1) == ' ') {
        other_disk_.reset();
        insert(ArchiveJob::Disk::Run);
        next = job_.reopen ? job_.reopen() : nullptr;
    }
    if (!next) {
        catalog().limit_reached = true;
        return ReadResult::Stopped;
    }
    other_disk_ = std::move(next);
    file_ = other_disk_.get();
    spanning_ = false;
    got += file_->read(static_cast<uint8_t*>(buf) + got, n - got);
    return got == n ? ReadResult::Done : ReadResult::Short;
}

// Skips n bytes through zip_read, so that a skip may cross the change of disk.
ReadResult ZipReader::skip(size_t n) {
    uint8_t scratch[512];
    while (n > 0) {
        size_t step = std::min(n, sizeof scratch);
        ReadResult r = zip_read(scratch, step);
        if (r != ReadResult::Done) return r;
        n -= step;
    }
    return ReadResult::Done;
}

// The central directory starts on the previous disk: ask for it and open it at
// the directory's offset.  False when the user skips the archive or it fails.
bool ZipReader::go_to_previous_disk(uint32_t directory_offset) {
    file_->close();
    write_strings(true,
                  {"\vZIP file directory for ", job_.name, " spans disks, insert previous disk\n",
                   "Hit space when ready, any other to skip this ZIP file: "});
    if (ask_key(-1) != ' ') return false;
    insert(ArchiveJob::Disk::Previous);
    other_disk_ = job_.reopen ? job_.reopen() : nullptr;
    if (!other_disk_) return false;
    file_ = other_disk_.get();
    if (!file_->seek(directory_offset, SEEK_SET)) {
        corrupted();
        return false;
    }
    spanning_ = true;
    return true;
}

// One central header (signature and fixed part read): the member, then past its
// name, extra field and comment.  False when the reader has to stop.
bool ZipReader::read_member(const uint8_t (&header)[kCentralSize]) {
    const size_t name_length = le16(header + kCentralNameLength);
    const size_t extra_length = le16(header + kCentralExtraLength);
    const size_t comment_length = le16(header + kCentralCommentLength);
    if (name_length > kMaxName) {
        corrupted();
        return false;
    }
    char name[kMaxName + 1];
    ReadResult r = zip_read(name, name_length);
    if (r == ReadResult::Done) r = skip(extra_length);
    if (r != ReadResult::Done) {
        if (r == ReadResult::Short) corrupted();
        return false;
    }
    size_t comment_read = 0;
    if (!job_.only_comments()) {
        FileRecord& member = new_member(job_);
        set_member_name(member, name, name_length, "/", true);
        member.date = le16(header + kCentralDate);
        member.time = le16(header + kCentralTime);
        member.size = le32(header + kCentralSizeField);
        if (settings().extract_comments && comment_length != 0) {
            char comment[kMaxComment + 1];
            comment_read = std::min(comment_length, kMaxComment);
            r = zip_read(comment, comment_read);
            if (r != ReadResult::Done) {
                if (r == ReadResult::Short) corrupted();
                return false;
            }
            if (set_comment_text(comment, member, comment_read)) return out_of_memory();
        }
        if (!set_member_long_name(member, name, name_length, "/\\")) {
            release_comment(member);
            return out_of_memory();
        }
        if (!commit_member()) return false;
    }
    r = skip(comment_length - comment_read);
    if (r != ReadResult::Done) {
        if (r == ReadResult::Short) corrupted();
        return false;
    }
    return !memory_almost_out();
}

// The end record reached after the last central header (its signature read):
// the archive's comment follows its 22 bytes.
void ZipReader::read_archive_comment() {
    uint8_t record[kEndRecordSize];
    if (!read_exact(*file_, record + kSignatureSize, kEndRecordSize - kSignatureSize)) return;
    const size_t comment_length = le16(record + kEndCommentLength);
    if (!settings().extract_comments || comment_length == 0) return;
    char comment[kMaxComment + 1];
    size_t got = file_->read(comment, std::min(comment_length, kMaxComment));
    if (set_comment_text(comment, file_at(job_.archive), got)) out_of_memory();
}

void ZipReader::run() {
    uint8_t record[kEndRecordSize];
    int64_t record_at = 0;
    if (!find_end_record(*file_, record, record_at)) {
        corrupted();
        return;
    }
    if (le16(record + kEndThisDisk) == le16(record + kEndDirectoryDisk)) {
        // The directory lies right before the end record: its offset field is not
        // needed, so data in front of the archive does no harm.
        int64_t directory = record_at - le32(record + kEndDirectorySize);
        if (directory < 0 || !file_->seek(directory, SEEK_SET)) {
            corrupted();
            return;
        }
    } else if (!go_to_previous_disk(le32(record + kEndDirectoryOffset))) {
        return;
    }
    while (true) {
        uint8_t header[kCentralSize];
        ReadResult r = zip_read(header, kSignatureSize);
        if (r == ReadResult::Stopped) return;
        if (r == ReadResult::Short || header[0] != 'P' || header[1] != 'K') {
            corrupted();
            return;
        }
        if (header[2] == 1 && header[3] == 2) {
            r = zip_read(header + kSignatureSize, kCentralSize - kSignatureSize);
            if (r != ReadResult::Done) {
                if (r == ReadResult::Short) corrupted();
                return;
            }
            if (!read_member(header)) return;
        } else if (header[2] == 5 && header[3] == 6) {
            read_archive_comment();
            return;
        } else {
            corrupted();
            return;
        }
    }
}

}  // namespace

void zip_members(platform::File& file, const ArchiveJob& job) {
    ZipReader(file, job).run();
}

}  // namespace readers

void zipadd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::zip_members(*file, job);
    file->close();
}

}  // namespace tv
