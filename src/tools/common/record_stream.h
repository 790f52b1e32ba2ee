// Database files read and written one record at a time, in either variant, for
// the companion programs: only what the caller keeps stays in memory.  The
// fixed parts are held widened (32-bit counts, disk numbers and indices, the
// archive-member flag in bit 31) whatever the file's variant.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalog/db_format.h"
#include "platform/file.h"

namespace tv::tools {

// The archive-member flag of a widened disk number.
constexpr uint32_t kMemberFlag = 0x80000000u;
// The largest count, disk number or index the standard variant holds.
constexpr uint32_t kStandardLimit = kStandardVariantLimit;

// A 32-bit word as stored (low byte first) to or from the host's order.
constexpr uint32_t le32(uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) return v;
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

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
    // one piece when it lies there.  The copy loops call it for every record, so
    // that case is inline.
    bool read_record(StreamFile& r, TextField& comment, size_t comment_capacity,
                     TextField& category, size_t category_capacity) {
        const size_t fixed = standard_ ? kFileBlock : kExtendedFileBlock;
        size_t available = 0;
        // Room for the fixed part and two short fields; longer records come in pieces.
        const char* p = f_.peek(fixed + 160, available);
        size_t at = fixed;
        if (available >= fixed + 2 &&
            field_in_buffer(p, available, at, comment, comment_capacity) &&
            field_in_buffer(p, available, at, category, category_capacity)) {
            decode_file(reinterpret_cast<const uint8_t*>(p), r);
            f_.skip(at);
            return true;
        }
        return read_file(r) && read_field(comment, comment_capacity) &&
               read_field(category, category_capacity);
    }

  private:
    // A field at p[at] when it ends within the available bytes and its line within
    // the capacity; false otherwise (the caller then reads it the long way).
    static bool field_in_buffer(const char* p, size_t available, size_t& at, TextField& field,
                                size_t capacity) {
        if (at >= available) return false;
        if (p[at] == ' ') {
            field.present = false;
            field.length = 0;
            field.data = "";
            ++at;
            return true;
        }
        size_t start = at + 1;
        size_t room = std::min(available - start, std::min(capacity, TextField::kMaxCapacity));
        const void* lf = std::memchr(p + start, '\n', room);
        if (!lf) return false;
        size_t length = static_cast<size_t>(static_cast<const char*>(lf) - (p + start));
        field.present = true;
        field.length = length;
        field.data = p + start;
        at = start + length + 1;
        return true;
    }
    void decode_file(const uint8_t* b, StreamFile& r) const {
        std::memcpy(r.head, b, 21);
        if (standard_) {
            uint16_t disk = static_cast<uint16_t>(b[21] | b[22] << 8);
            r.disk = (disk & 0x7FFFu) | ((disk & 0x8000u) ? kMemberFlag : 0u);
            r.parent = static_cast<uint32_t>(b[23] | b[24] << 8);
        } else {
            std::memcpy(&r.disk, b + 21, 4);
            std::memcpy(&r.parent, b + 25, 4);
            r.disk = le32(r.disk);
            r.parent = le32(r.parent);
        }
    }
    bool read_line(char* buf, size_t capacity, size_t& length);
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
    // The fixed part and both fields in one write, built in the stream's buffer.
    bool write_record(const StreamFile& r, const TextField& comment, const TextField& category) {
        size_t most = kExtendedFileBlock + 2 * 2 + comment.length + category.length;
        auto* b = reinterpret_cast<uint8_t*>(f_.reserve(most));
        if (!b) return false;
        size_t n = encode_file(r, b);
        n = put_field(comment, b, n);
        n = put_field(category, b, n);
        f_.commit(n);
        return true;
    }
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
    size_t encode_file(const StreamFile& r, uint8_t* b) const {
        std::memcpy(b, r.head, 21);
        if (standard_) {
            uint32_t disk = (r.disk & 0x7FFFu) | ((r.disk & kMemberFlag) ? 0x8000u : 0u);
            b[21] = static_cast<uint8_t>(disk);
            b[22] = static_cast<uint8_t>(disk >> 8);
            b[23] = static_cast<uint8_t>(r.parent);
            b[24] = static_cast<uint8_t>(r.parent >> 8);
            return kFileBlock;
        }
        uint32_t disk = le32(r.disk), parent = le32(r.parent);
        std::memcpy(b + 21, &disk, 4);
        std::memcpy(b + 25, &parent, 4);
        return kExtendedFileBlock;
    }
    static size_t put_field(const TextField& field, uint8_t* b, size_t n) {
        if (!field.present) {
            b[n] = ' ';
            return n + 1;
        }
        b[n++] = 'C';
        std::memcpy(b + n, field.data, field.length);
        n += field.length;
        b[n] = '\n';
        return n + 1;
    }
    platform::File& f_;
    bool standard_;
    int64_t counts_at_ = -1;
    bool seek_failed_ = false;
};

}  // namespace tv::tools
