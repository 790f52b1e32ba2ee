/*
 * Turns stored database records into the widened structures and back, numbers being stored low
 * byte first. A reader must take the header first, because its magic line sets the variant that
 * the sizes of all later reads follow; the records then come in file order. A writer is given its
 * variant when it is made. It remembers where the counts stand, so that they can be rewritten once
 * the real totals are known.
 */
#include "tools/common/record_stream.h"

#include <algorithm>
#include <cstring>

namespace tv::tools {
namespace {

// The bytes 34h 12h give 1234h, whatever the host's own byte order.
uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
    return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16;
}
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

}  // namespace

bool StreamFile::name_is(const char* name, const char* ext) const {
    // Comparing 9 and 4 characters takes in the closing NUL, so a stored name that merely begins
    // like the one asked for does not match.
    return strncmp(reinterpret_cast<const char*>(head), name, 9) == 0 &&
           strncmp(reinterpret_cast<const char*>(head + 9), ext, 4) == 0;
}

void StreamFile::set_name(const char* name, const char* ext) {
    // strncpy() below fills at most 8 and 3 characters, so the last byte of each field keeps the
    // NUL set here.
    std::memset(head, 0, 13);
    std::strncpy(reinterpret_cast<char*>(head), name, 8);
    std::strncpy(reinterpret_cast<char*>(head + 9), ext, 3);
}

bool RecordReader::read_line(char* buf, size_t capacity, size_t& length) {
    bool found = false;
    size_t got = f_.read_until(buf, capacity, '\n', found);
    if (found) {
        buf[got] = '\0';
        length = got;
        return true;
    }
    if (got < capacity) return false;  // the end of the file inside the line
    // capacity characters without a line end: the last goes, and so does the
    // rest of the line.
    buf[capacity - 1] = '\0';
    // With a capacity of 9, a line of 12 characters leaves its first 8.
    length = capacity - 1;
    int c;
    while ((c = f_.getc()) >= 0 && c != '\n') {
    }
    // An overlong last line without a line end fails, just as a short one does.
    return c == '\n';
}

HeaderResult RecordReader::read_header(DbHeader& h) {
    char line[16];
    size_t len = 0;
    // At most 8 characters are kept, so any first line, however long, fits the buffer and is
    // simply compared.
    if (!read_line(line, 9, len)) return HeaderResult::ReadError;
    if (std::strcmp(line, kExtendedMagic) == 0) {
        standard_ = false;
    } else if (std::strcmp(line, kDatabaseMagic) == 0) {
        standard_ = true;
    } else {
        return HeaderResult::NotDatabase;
    }
    if (!read_line(line, 7, len)) return HeaderResult::ReadError;
    // The first character alone decides; the counts of such a file are not read.
    if (line[0] == '1') return HeaderResult::Release1;
    h.standard = standard_;
    long n[3];
    for (long& v : n) {
        v = get_number(f_, standard_);
        if (v == -1) return HeaderResult::ReadError;
    }
    h.disks = static_cast<uint32_t>(n[0]);
    h.subdirs = static_cast<uint32_t>(n[1]);
    h.files = static_cast<uint32_t>(n[2]);
    return HeaderResult::Ok;
}

bool RecordReader::read_disk(StreamDisk& d) {
    uint8_t b[11 + kExtendedDiskBlock];
    size_t size = 11 + (standard_ ? kDiskBlock : kExtendedDiskBlock);
    if (f_.read(b, size) != size) return false;
    std::memcpy(d.name, b, 11);
    d.name[11] = '\0';
    const uint8_t* p = b + 11;
    d.total_bytes = get32(p);
    d.free_bytes = get32(p + 4);
    // The variants differ here only in the width of the file count, 2 or 4 bytes. Moving p past it
    // lets the fields behind it be read alike.
    if (standard_) {
        d.files = get16(p + 8);
        p += 10;
    } else {
        d.files = get32(p + 8);
        p += 12;
    }
    d.subdirs = get16(p);
    d.date_indexed = get16(p + 2);
    d.bootable = static_cast<char>(p[4]);
    return true;
}

bool RecordReader::read_subdir(uint32_t& disk, char* path, size_t capacity) {
    long n = get_number(f_, standard_);
    if (n == -1) return false;
    disk = static_cast<uint32_t>(n);
    size_t len = 0;
    return read_line(path, capacity, len);
}

bool RecordReader::read_file(StreamFile& r) {
    uint8_t b[kExtendedFileBlock];
    size_t size = standard_ ? kFileBlock : kExtendedFileBlock;
    if (f_.read(b, size) != size) return false;
    decode_file(b, r);
    return true;
}

bool RecordReader::read_field(TextField& field, size_t capacity) {
    int c = f_.getc();
    if (c < 0) return false;
    field.present = c != ' ';
    field.length = 0;
    field.text[0] = '\0';
    // The text is the field's own copy here, so it outlasts the next read from the stream, unlike
    // a field that read_record() found in the stream's buffer.
    field.data = field.text;
    if (!field.present) return true;
    // Keeps the line within text, whatever capacity the caller names.
    if (capacity > TextField::kMaxCapacity) capacity = TextField::kMaxCapacity;
    return read_line(field.text, capacity, field.length);
}

// The standard variant stores the low 16 bits only (65537 would be written as 1), so the caller
// has to keep values within the limit of the variant.
bool RecordWriter::put(uint32_t value) {
    if (standard_) {
        uint8_t b[2];
        put16(b, value);
        return f_.write(b, 2) == 2;
    }
    uint8_t b[4];
    put32(b, value);
    return f_.write(b, 4) == 4;
}

bool RecordWriter::write_header(uint32_t disks, uint32_t subdirs, uint32_t files) {
    if (write_text_line(standard_ ? kDatabaseMagic : kExtendedMagic, f_) != 0) return false;
    if (write_text_line(kDatabaseVersion, f_) != 0) return false;
    // A position below zero is kept as well; the patch functions then report it through
    // seek_failed().
    counts_at_ = f_.tell();
    return put(disks) && put(subdirs) && put(files);
}

bool RecordWriter::write_disk(const StreamDisk& d) {
    uint8_t b[11 + kExtendedDiskBlock];
    std::memcpy(b, d.name, 11);
    uint8_t* p = b + 11;
    put32(p, d.total_bytes);
    put32(p + 4, d.free_bytes);
    if (standard_) {
        put16(p + 8, d.files);
        p += 10;
    } else {
        put32(p + 8, d.files);
        p += 12;
    }
    put16(p, d.subdirs);
    put16(p + 2, d.date_indexed);
    p[4] = static_cast<uint8_t>(d.bootable);
    // Five bytes follow the file count, so the record has 11 + 10 + 5 = 26 bytes in the standard
    // variant and 28 in the extended one.
    size_t size = static_cast<size_t>(p + 5 - b);
    return f_.write(b, size) == size;
}

bool RecordWriter::write_subdir(uint32_t disk, const char* path) {
    return put(disk) && write_text_line(path, f_) == 0;
}

bool RecordWriter::write_file(const StreamFile& r) {
    uint8_t b[kExtendedFileBlock];
    size_t size = encode_file(r, b);
    return f_.write(b, size) == size;
}

// The text must hold no line feed, since the reader ends the field at the first one. A length of 0
// still writes a field that is present, which is not the same as a blank.
bool RecordWriter::write_text(const char* text, size_t length) {
    return f_.putc('C') && f_.write(text, length) == length && f_.putc('\n');
}

bool RecordWriter::write_blank() {
    return f_.putc(' ');
}

bool RecordWriter::write_field(const TextField& field) {
    return field.present ? write_text(field.data, field.length) : write_blank();
}

// On success the file stands just behind the counts, not at its end, so this belongs after the
// last record has been written.
bool RecordWriter::patch_counts(uint32_t disks, uint32_t subdirs, uint32_t files) {
    // What is still buffered goes first, so that a failed write is told as one.
    seek_failed_ = false;
    if (!f_.flush()) return false;
    seek_failed_ = counts_at_ < 0 || !f_.seek(counts_at_, SEEK_SET);
    if (seek_failed_) return false;
    return put(disks) && put(subdirs) && put(files);
}

bool RecordWriter::patch_file_count(uint32_t files) {
    // Passes over the disk and subdirectory counts, two numbers of 2 or 4 bytes.
    int64_t at = counts_at_ + (standard_ ? 4 : 8);
    seek_failed_ = false;
    if (!f_.flush()) return false;
    // The kept position is tested, not at: without a header it is -1, and at would be 3 or 7,
    // which looks like a real place in the file.
    seek_failed_ = counts_at_ < 0 || !f_.seek(at, SEEK_SET);
    if (seek_failed_) return false;
    return put(files);
}

}  // namespace tv::tools
