// ARJ archives and their volumes (.ARJ, .A01, .A02, ...): a main header that may
// carry the archive's comment, then one header per entry, each followed by its
// packed data; a header of size 0 ends the archive.
//
// Every header:
//
//   +0      +2                 +4
//   | 60 EA | basic size (16)  | basic header: first header, name NUL, comment NUL
//   then the basic header's CRC-32, extended headers (16-bit size, data, CRC-32;
//   a size of 0 ends them) and the entry's packed data.
//
// First header (offsets from its size byte, which counts itself):
//
//   +0 size  +1 version  +2 minimum version  +3 host OS  +4 flags  +5 method
//   +6 file type  +7 reserved  +8 time  +10 date (for host OS 2, UNIX: one 32-bit
//   time stamp at +8)  +12 packed (32)  +16 size (32)  +20 CRC-32
//   +24 entry-name position (where the name starts after its directory part)
//   +26 access mode  +28 host data  +30 ... further fields, not read
#include <algorithm>
#include <cctype>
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

constexpr const char* kCorrupted = " is corrupted or not an ARJ archive\n";

constexpr uint16_t kHeaderId = 0xEA60;
constexpr size_t kIdSize = 4;
constexpr size_t kIdBasicSize = 2;
constexpr size_t kCrcSize = 4;

constexpr size_t kFirstUsed = 30;
constexpr size_t kHostOs = 3;
constexpr size_t kFlags = 4;
constexpr size_t kTime = 8;
constexpr size_t kDate = 10;
constexpr size_t kPackedSize = 12;
constexpr size_t kSize = 16;
constexpr size_t kEntryNamePosition = 24;

constexpr uint8_t kHostUnix = 2;
constexpr uint8_t kContinuedFlag = 0x04;  // the entry goes on in the next volume

constexpr size_t kMaxText = 1023;

bool out_of_memory() {
    show_message("Out of memory in arjadd", 0);
    return false;
}

// Reads a header id and basic-header size; false unless the id is there and the
// file holds the whole basic header (its name and comment are read up to a NUL,
// and a cut one would give a wrong name).
bool read_id(platform::File& f, uint16_t& basic_size) {
    uint8_t id[kIdSize];
    if (!read_exact(f, id, sizeof id) || le16(id) != kHeaderId) return false;
    basic_size = le16(id + kIdBasicSize);
    const int64_t length = f.size();
    return length < 0 || f.tell() + basic_size <= length;
}

// Reads the first header (the fields used; a longer one is skipped to its end).
bool read_first_header(platform::File& f, uint8_t (&first)[kFirstUsed]) {
    std::memset(first, 0, sizeof first);
    const int size = f.getc();
    if (size < 0) return false;
    first[0] = static_cast<uint8_t>(size);
    const size_t used = std::min<size_t>(static_cast<size_t>(size), kFirstUsed);
    if (used > 1 && !read_exact(f, first + 1, used - 1)) return false;
    return static_cast<size_t>(size) <= kFirstUsed ||
           f.seek(size - static_cast<int>(kFirstUsed), SEEK_CUR);
}

// Reads a NUL-terminated text of at most kMaxText characters into text.
size_t read_text(platform::File& f, char (&text)[kMaxText + 1]) {
    size_t n = 0;
    while (n < kMaxText) {
        int c = f.getc();
        if (c <= 0) break;
        text[n++] = static_cast<char>(c);
    }
    text[n] = '\0';
    return n;
}

bool extension_is_arj(const char* name) {
    char base[9], ext[4];
    split_name_ext(name, base, ext);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::strcmp(ext, "ARJ") == 0) return true;
    return ext[0] == 'A' && std::isdigit(static_cast<unsigned char>(ext[1])) &&
           std::isdigit(static_cast<unsigned char>(ext[2])) && ext[3] == '\0';
}

// Skips the extended headers that follow a basic header's CRC; false at the end
// of the file or on a read error.
bool skip_extended_headers(platform::File& f) {
    while (true) {
        uint8_t size_field[2];
        if (!read_exact(f, size_field, sizeof size_field)) return false;
        const uint16_t size = le16(size_field);
        if (size == 0) return true;
        if (!f.seek(size + kCrcSize, SEEK_CUR)) return false;
    }
}

// Records the entry whose first header was just read.  False when the reader has
// to stop.
bool read_entry(platform::File& f, const ArchiveJob& job, const uint8_t (&first)[kFirstUsed]) {
    if (first[kFlags] & kContinuedFlag) return true;
    FileRecord& member = new_member(job);
    if (!f.seek(le16(first + kEntryNamePosition), SEEK_CUR)) return true;
    char name[kMaxText + 1];
    const size_t name_length = read_text(f, name);
    set_member_name(member, name, name_length, "", true);
    if (first[kHostOs] == kHostUnix) {
        unix_to_dos(le32(first + kTime), member.date, member.time);
    } else {
        member.date = le16(first + kDate);
        member.time = le16(first + kTime);
    }
    member.size = le32(first + kSize);
    if (settings().extract_comments) {
        char text[kMaxText + 1];
        const size_t n = read_text(f, text);
        if (n > 0 && set_comment_text(text, member, n)) return out_of_memory();
    }
    if (!set_member_long_name(member, name, name_length, "/\\")) {
        release_comment(member);
        return out_of_memory();
    }
    return commit_member();
}

}  // namespace

void arj_members(platform::File& f, const ArchiveJob& job) {
    uint16_t basic_size = 0;
    if (!read_id(f, basic_size)) {
        job.corrupted(kCorrupted);
        return;
    }
    int64_t basic_at = f.tell();
    uint8_t first[kFirstUsed];
    if (!read_first_header(f, first)) {
        job.corrupted(kCorrupted);
        return;
    }
    for (int c = f.getc(); c > 0;) c = f.getc();  // the archive's own name
    const int64_t rest = basic_size - (f.tell() - basic_at);
    if (settings().extract_comments && rest > 1) {
        char comment[kMaxText + 1];
        size_t n = f.read(comment, std::min<size_t>(static_cast<size_t>(rest), kMaxText));
        if (set_comment_text(comment, file_at(job.archive), n)) {
            out_of_memory();
            return;
        }
    }
    if (job.only_comments()) return;

    uint32_t packed = 0;  // nothing follows the main header
    while (true) {
        if (!f.seek(basic_at + basic_size + kCrcSize, SEEK_SET) || !skip_extended_headers(f) ||
            !f.seek(packed, SEEK_CUR) || !read_id(f, basic_size)) {
            job.corrupted(kCorrupted);
            return;
        }
        if (basic_size == 0) return;
        basic_at = f.tell();
        if (!read_first_header(f, first)) {
            job.corrupted(kCorrupted);
            return;
        }
        packed = le32(first + kPackedSize);
        if (!read_entry(f, job, first)) return;
        if (memory_almost_out()) return;
    }
}

}  // namespace readers

void arjadd(const char* search_spec, const char* name, int switch_value) {
    if (!readers::extension_is_arj(name)) return;
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::arj_members(*file, job);
    file->close();
}

}  // namespace tv
