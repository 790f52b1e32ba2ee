// Database files read and written one record at a time, in either variant, for
// the companion programs: only what the caller keeps stays in memory.  The
// fixed parts are held widened (32-bit counts, disk numbers and indices, the
// archive-member flag in bit 31) whatever the file's variant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/db_format.h"
#include "platform/file.h"

namespace tv::tools {

// The archive-member flag of a widened disk number.
constexpr uint32_t kMemberFlag = 0x80000000u;
// The largest count, disk number or index the standard variant holds.
constexpr uint32_t kStandardLimit = kStandardVariantLimit;

// A disk record: the 11-character name with NUL, then the extended fixed part.
struct StreamDisk {
    char name[12] = {};
    uint32_t total_bytes = 0, free_bytes = 0, files = 0;
    uint16_t subdirs = 0, date_indexed = 0;
    char bootable = 'N';
};

// The fixed part of a file record: the 21 bytes from name to size as stored, then
// disk and parent widened.
struct StreamFile {
    uint8_t head[21] = {};
    uint32_t disk = 0;  // kMemberFlag for a member
    uint32_t parent = 0;

    bool is_member() const { return (disk & kMemberFlag) != 0; }
    uint32_t disk_number() const { return disk & ~kMemberFlag; }
    // The name and extension fields (NUL-terminated within their 9 and 4 bytes).
    bool name_empty() const { return head[0] == 0; }
    bool name_is(const char* name, const char* ext) const;
    void set_name(const char* name, const char* ext);
};

// A comment or category field: a line of text, or none.  data points at the
// text: into the stream's buffer when the whole record lay there (valid until
// the next read from that stream), else into text.
struct TextField {
    static constexpr size_t kMaxCapacity = 1024;
    bool present = false;
    size_t length = 0;
    const char* data = "";
    char text[kMaxCapacity + 1] = {};
};

struct DbHeader {
    bool standard = true;
    uint32_t disks = 0, subdirs = 0, files = 0;
};

enum class HeaderResult { Ok, NotDatabase, Release1, ReadError };

class RecordReader {
  public:
    explicit RecordReader(platform::File& f) : f_(f) {}

    // The magic line, the version line and the three counts.
    HeaderResult read_header(DbHeader& h);
    bool standard() const { return standard_; }

    // Each false at a short read or the end of the file.
    bool read_disk(StreamDisk& d);
    bool read_subdir(uint32_t& disk, char* path, size_t capacity);
    bool read_file(StreamFile& r);
    // A field read with a line capacity (the line end included, at most
    // kMaxCapacity): a blank is no text, any other byte means a line follows.  A
    // longer line keeps capacity - 1 characters and the rest of it is passed over,
    // so that the next field is read from its own first byte.
    bool read_field(TextField& field, size_t capacity);

    // A whole file record, its fixed part and both fields: the same as
    // read_file() and two read_field() calls, taken from the stream's buffer in
    // one piece when it lies there.
    bool read_record(StreamFile& r, TextField& comment, size_t comment_capacity,
                     TextField& category, size_t category_capacity);

  private:
    bool read_line(char* buf, size_t capacity, size_t& length);
    void decode_file(const uint8_t* b, StreamFile& r) const;
    platform::File& f_;
    bool standard_ = true;
};

class RecordWriter {
  public:
    RecordWriter(platform::File& f, bool standard) : f_(f), standard_(standard) {}
    bool standard() const { return standard_; }

    // The magic line of the variant, the version "5.26" and the counts; the
    // position of the counts is kept for patch_counts().
    bool write_header(uint32_t disks, uint32_t subdirs, uint32_t files);
    bool write_disk(const StreamDisk& d);
    bool write_subdir(uint32_t disk, const char* path);
    bool write_file(const StreamFile& r);
    bool write_field(const TextField& field);
    // The fixed part and both fields in one write.
    bool write_record(const StreamFile& r, const TextField& comment, const TextField& category);
    // An empty field ("C" and LF) or a given text.
    bool write_text(const char* text, size_t length);
    bool write_blank();
    // Rewrites the three counts in place; false when the file cannot be positioned
    // (seek_failed() then tells) or written.
    bool patch_counts(uint32_t disks, uint32_t subdirs, uint32_t files);
    // Rewrites the file count only.
    bool patch_file_count(uint32_t files);
    bool seek_failed() const { return seek_failed_; }

  private:
    bool put(uint32_t value);
    size_t encode_file(const StreamFile& r, uint8_t* b) const;
    platform::File& f_;
    bool standard_;
    int64_t counts_at_ = -1;
    bool seek_failed_ = false;
};

}  // namespace tv::tools
