/*
 * Turns disk and file records into their fixed byte blocks and back, and moves lines, words, longs
 * and optional text fields through a platform::File. The block functions work only on the caller's
 * buffer, so reading or writing that buffer is a separate step for the caller. Every multi-byte
 * number is assembled byte by byte, low byte first, which makes the format independent of the
 * host's byte order. The extended blocks reuse the standard offsets and shift whatever follows a
 * widened field, so a change to an offset touches both variants.
 */
#include "catalog/db_format.h"

#include <cstring>

namespace tv {
namespace {

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
    // The high half is widened before the shift, because a uint16_t promotes to int and a set top
    // bit would be shifted out of its range. Bytes 78 56 34 12 (hex) give 0x5678 | 0x1234 << 16 =
    // 0x12345678.
    return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16;
}
// A disk's count in a word: larger counts show as 65535 rather than wrap round.
uint16_t saturated_word(uint32_t v) {
    // A plain cast would turn 70000 into 4464.
    return static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v);
}

// Offsets in the fixed part of a disk record (after the 11 name bytes).
enum : size_t {
    kDiskTotal = 0,
    kDiskFree = 4,
    kDiskFiles = 8,
    kDiskSubdirs = 10,
    kDiskDate = 12,
    kDiskBoot = 14
};
// Offsets in the fixed part of a file record.
enum : size_t {
    kFileName = 0,
    kFileExt = 9,
    kFileDate = 13,
    kFileTime = 15,
    kFileSize = 17,
    kFileDisk = 21,
    kFileParent = 23
};

// Name, extension, date, time and size: the part both variants of a file record
// share before their disk and parent numbers.
void encode_file_head(const FileRecord& r, uint8_t* out) {
    std::memcpy(out + kFileName, r.name, 9);
    std::memcpy(out + kFileExt, r.ext, 4);
    put16(out + kFileDate, r.date);
    put16(out + kFileTime, r.time);
    put32(out + kFileSize, r.size);
}

void decode_file_head(const uint8_t* in, FileRecord& r) {
    std::memcpy(r.name, in + kFileName, 9);
    std::memcpy(r.ext, in + kFileExt, 4);
    // Bytes after the terminator carry no meaning; a damaged record may have none.
    r.name[8] = '\0';
    r.ext[3] = '\0';
    r.date = get16(in + kFileDate);
    r.time = get16(in + kFileTime);
    r.size = get32(in + kFileSize);
}

}  // namespace

int write_text_line(const char* text, platform::File& f) {
    size_t n = std::strlen(text);
    if (f.write(text, n) != n) return -1;
    return f.putc('\n') ? 0 : -1;
}

char* read_text_line(char* buf, size_t n, platform::File& f, bool strip) {
    bool found = false;
    // The capacity n must be at least 1, since a full buffer gives up its last character for the
    // NUL.
    size_t got = f.read_until(buf, n, '\n', found);
    if (strip)
        for (size_t i = 0; i < got; ++i) buf[i] = static_cast<char>(buf[i] & 0x7F);
    if (found) {
        buf[got] = '\0';
        return buf;
    }
    if (got == n) {
        // n characters without a line feed: the n-th is overwritten, the rest of the
        // line stays unread.
        buf[n - 1] = '\0';
        return buf;
    }
    // Here got is below n, so the NUL fits. The partial last line stays in buf even though null is
    // returned.
    buf[got] = '\0';
    return nullptr;
}

uint16_t read_word(platform::File& f) {
    uint8_t b[2];
    // A stored 0xFFFF looks the same as a failed read; read_long reports failure through ok
    // instead.
    if (f.read(b, 2) != 2) return 0xFFFF;
    return get16(b);
}

bool write_word(platform::File& f, uint16_t w) {
    uint8_t b[2];
    put16(b, w);
    return f.write(b, 2) == 2;
}

uint32_t read_long(platform::File& f, bool& ok) {
    uint8_t b[4];
    ok = f.read(b, 4) == 4;
    return ok ? get32(b) : 0xFFFFFFFFu;
}

bool write_long(platform::File& f, uint32_t v) {
    uint8_t b[4];
    put32(b, v);
    return f.write(b, 4) == 4;
}

long get_number(platform::File& f, bool standard) {
    if (standard) {
        // The word is read here rather than through read_word, because 0xFFFF is a legal disk word
        // (number 0x7FFF with the member flag) and must stay distinct from a failure.
        uint8_t b[2];
        if (f.read(b, 2) != 2) return -1;
        return static_cast<long>(disk_from_standard_word(get16(b)));
    }
    bool ok = false;
    uint32_t v = read_long(f, ok);
    return ok ? static_cast<long>(v) : -1;
}

long put_number(platform::File& f, long value, bool standard) {
    bool ok = standard ? write_word(f, static_cast<uint16_t>(value))
                       : write_long(f, static_cast<uint32_t>(value));
    return ok ? value : -1;
}

void encode_disk_block(const DiskRecord& d, uint8_t out[kDiskBlock]) {
    put32(out + kDiskTotal, d.total_bytes);
    put32(out + kDiskFree, d.free_bytes);
    put16(out + kDiskFiles, saturated_word(d.files));
    put16(out + kDiskSubdirs, saturated_word(d.subdirs));
    put16(out + kDiskDate, d.date_indexed);
    // The last byte of the block: offset 14 makes 15 bytes, kDiskBlock.
    out[kDiskBoot] = static_cast<uint8_t>(d.bootable);
}

void decode_disk_block(const uint8_t in[kDiskBlock], DiskRecord& d) {
    d.total_bytes = get32(in + kDiskTotal);
    d.free_bytes = get32(in + kDiskFree);
    d.files = get16(in + kDiskFiles);
    d.subdirs = get16(in + kDiskSubdirs);
    d.date_indexed = get16(in + kDiskDate);
    d.bootable = static_cast<char>(in[kDiskBoot]);
}

void encode_file_block(const FileRecord& r, uint8_t out[kFileBlock]) {
    encode_file_head(r, out);
    // The member flag moves from bit 31 to bit 15, so a member on disk 5, 0x80000005, is stored as
    // 0x8005.
    put16(out + kFileDisk, standard_disk_word(r.disk));
    // Keeps the low 16 bits only. Indexes within the counts that fits_standard_variant accepts
    // lose nothing.
    put16(out + kFileParent, static_cast<uint16_t>(r.parent));
}

void decode_file_block(const uint8_t in[kFileBlock], FileRecord& r) {
    decode_file_head(in, r);
    r.disk = disk_from_standard_word(get16(in + kFileDisk));
    r.parent = get16(in + kFileParent);
}

void encode_extended_disk_block(const DiskRecord& d, uint8_t out[kExtendedDiskBlock]) {
    put32(out + kDiskTotal, d.total_bytes);
    put32(out + kDiskFree, d.free_bytes);
    // The file count takes four bytes here, 8 to 11, so each later field sits two bytes beyond its
    // standard offset: subdirectories at 12, date at 14, bootable at 16.
    put32(out + kDiskFiles, d.files);
    // The subdirectory count of a disk stays a word in both variants.
    put16(out + kDiskSubdirs + 2, saturated_word(d.subdirs));
    put16(out + kDiskDate + 2, d.date_indexed);
    out[kDiskBoot + 2] = static_cast<uint8_t>(d.bootable);
}

void decode_extended_disk_block(const uint8_t in[kExtendedDiskBlock], DiskRecord& d) {
    d.total_bytes = get32(in + kDiskTotal);
    d.free_bytes = get32(in + kDiskFree);
    d.files = get32(in + kDiskFiles);
    d.subdirs = get16(in + kDiskSubdirs + 2);
    d.date_indexed = get16(in + kDiskDate + 2);
    d.bootable = static_cast<char>(in[kDiskBoot + 2]);
}

void encode_extended_file_block(const FileRecord& r, uint8_t out[kExtendedFileBlock]) {
    encode_file_head(r, out);
    // The disk number is stored whole with its flag still in bit 31. Being four bytes wide, it
    // pushes the parent to offset 25 instead of kFileParent, and the block ends at 29.
    put32(out + kFileDisk, r.disk);
    put32(out + kFileDisk + 4, r.parent);
}

void decode_extended_file_block(const uint8_t in[kExtendedFileBlock], FileRecord& r) {
    decode_file_head(in, r);
    r.disk = get32(in + kFileDisk);
    r.parent = get32(in + kFileDisk + 4);
}

bool write_text_field(platform::File& f, const char* text) {
    // Null gives the single blank, while an empty string still gives 'C' and a LF, so the two
    // remain distinguishable in the file.
    if (!text) return f.putc(' ');
    return f.putc('C') && write_text_line(text, f) == 0;
}

}  // namespace tv
