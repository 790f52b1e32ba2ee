// The database file, shared by all four programs.
//
//   "TALLYVOL\n" or "TVEXTEND\n"        magic (standard / extended variant)
//   "5.26\n"                            version; a leading '1' marks release 1
//   disks, subdirs, files               3 words (extended: 3 longs)
//   per disk:   name[11] total:4 free:4 files:2(E:4) subdirs:2 date:2 bootable:1
//   per subdir: disk:2 (E:4), path LF   entry 0 is disk 0, "Root"
//   per file:   name[9] ext[4] date:2 time:2 size:4 disk:2(E:4) parent:2(E:4)
//               comment field, category field (none in release 1): 'C' text LF,
//               or one blank
//
// Integers are little-endian; lines end with a single LF; there is no trailer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records.h"
#include "platform/file.h"

namespace tv {

constexpr const char* kDatabaseMagic = "TALLYVOL";
constexpr const char* kExtendedMagic = "TVEXTEND";
constexpr const char* kDatabaseVersion = "5.26";
constexpr size_t kDiskBlock = 15;  // the fixed part of a standard disk record
constexpr size_t kFileBlock = 25;  // the fixed part of a standard file record
constexpr size_t kExtendedDiskBlock = 17;
constexpr size_t kExtendedFileBlock = 29;

// The largest count, disk number or index the standard variant holds.
constexpr uint32_t kStandardVariantLimit = 16383;
// Whether a database of these counts is written in the standard variant: each
// count at most kStandardVariantLimit (the subdirectory count with Root).  Every
// writer decides by this rule; larger databases need the extended variant.
constexpr bool fits_standard_variant(uint64_t disks, uint64_t subdirs, uint64_t files) {
    return disks <= kStandardVariantLimit && subdirs <= kStandardVariantLimit &&
           files <= kStandardVariantLimit;
}

// A file's disk field in the standard variant: the disk number in bits 14-0 and
// the archive-member flag in bit 15 (bit 31 in memory).
constexpr uint16_t standard_disk_word(uint32_t disk) {
    return static_cast<uint16_t>((disk & 0x7FFFu) | ((disk & ARCHIVE_MEMBER) ? 0x8000u : 0u));
}
constexpr uint32_t disk_from_standard_word(uint16_t w) {
    return (w & 0x7FFFu) | ((w & 0x8000u) ? ARCHIVE_MEMBER : 0u);
}

// Writes text and one LF: 0, or -1 when any byte could not be written.
int write_text_line(const char* text, platform::File& f);
// Reads a line into buf (capacity n characters).  A LF ends the line (replaced by
// NUL) and buf is returned; end of file stores NUL and gives null (a last line
// without LF counts as missing).  After n characters without LF the n-th stored
// character becomes NUL and buf is returned; the rest of the line stays unread.
// With strip set, bit 7 of every character is cleared.
char* read_text_line(char* buf, size_t n, platform::File& f, bool strip = false);

// A 16-bit word, low byte first; at end of file 0xFFFF.
uint16_t read_word(platform::File& f);
bool write_word(platform::File& f, uint16_t w);
uint32_t read_long(platform::File& f, bool& ok);
bool write_long(platform::File& f, uint32_t v);

// The companion programs' width-switching numbers.  Standard: one word, bit 15
// moved to bit 31 when reading (the archive-member flag); extended: one long.
// -1 on a read error or end of file.
long get_number(platform::File& f, bool standard);
long put_number(platform::File& f, long value, bool standard);

// The 15-byte fixed part of a standard disk record, and the 25-byte fixed part of
// a standard file record, to and from a DiskRecord / FileRecord.
void encode_disk_block(const DiskRecord& d, uint8_t out[kDiskBlock]);
void decode_disk_block(const uint8_t in[kDiskBlock], DiskRecord& d);
void encode_file_block(const FileRecord& r, uint8_t out[kFileBlock]);
void decode_file_block(const uint8_t in[kFileBlock], FileRecord& r);
// The same for the extended variant: 17 bytes (files as a long) and 29 bytes
// (disk and parent as longs, the member flag in bit 31).
void encode_extended_disk_block(const DiskRecord& d, uint8_t out[kExtendedDiskBlock]);
void decode_extended_disk_block(const uint8_t in[kExtendedDiskBlock], DiskRecord& d);
void encode_extended_file_block(const FileRecord& r, uint8_t out[kExtendedFileBlock]);
void decode_extended_file_block(const uint8_t in[kExtendedFileBlock], FileRecord& r);

// A comment or category field: 'C', the text and LF, or one blank without text.
bool write_text_field(platform::File& f, const char* text);

}  // namespace tv
