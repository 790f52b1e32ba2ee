/*
 * Reads and writes the section of long names that follows the last file record. A reader calls
 * start() once and, if the section is present, next() until it returns something other than Entry;
 * each accepted entry becomes the lower bound for the one after it. The writer puts out the header
 * with its first entry, and finish() must follow the last one to add the end mark.
 */
#include "catalog/long_name_section.h"

#include <cstring>

#include "catalog/db_format.h"

namespace tv {
namespace {

constexpr uint8_t kEndMark = 'E';
constexpr size_t kEntryHead = 6;  // number:4 length:2, after the kind byte

uint32_t get32(const uint8_t* p) {
    return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

LongNameReader::Start LongNameReader::start() {
    char magic[9];
    size_t got = f_.read(magic, sizeof magic);
    // A short read, other text or a missing LF all count as no section, not as damage.
    if (got != sizeof magic || std::memcmp(magic, kLongNameMagic, 8) != 0 || magic[8] != '\n')
        return Start::Absent;
    char version[8];
    bool found = false;
    // One byte is held back for the NUL added below.
    size_t n = f_.read_until(version, sizeof version - 1, '\n', found);
    if (!found) {
        damaged("its version line is cut short");
        return Start::Damaged;
    }
    version[n] = '\0';
    if (std::strcmp(version, kLongNameVersion) != 0) {
        damaged("a version this program does not know");
        return Start::Damaged;
    }
    return Start::Present;
}

LongNameReader::Next LongNameReader::damaged(const char* why) {
    damage_ = why;
    return Next::Damaged;
}

LongNameReader::Next LongNameReader::next(LongNameEntry& e) {
    int kind = f_.getc();
    if (kind < 0) return damaged("it is cut short");
    if (kind == kEndMark) return Next::End;
    if (kind != static_cast<int>(LongNameKind::Subdir) &&
        kind != static_cast<int>(LongNameKind::File))
        return damaged("an entry of unknown kind");
    uint8_t head[kEntryHead];
    if (f_.read(head, kEntryHead) != kEntryHead) return damaged("it is cut short");
    // From here on e is overwritten before the remaining checks, so its contents are valid only
    // after Entry.
    e.kind = static_cast<LongNameKind>(kind);
    e.number = get32(head);
    size_t length = head[4] | head[5] << 8;
    const bool subdir = e.kind == LongNameKind::Subdir;
    // Numbers are zero-based: with 10 file records, 9 passes and 10 does not.
    if (e.number >= (subdir ? subdirs_ : files_)) return damaged("a number beyond the records");
    // Within one kind the number must rise, so a duplicate fails too. When the kind changes, only
    // the step from subdirectories to files is accepted: after file 3, neither file 3 nor any
    // subdirectory may follow.
    if (seen_ && (e.kind == last_kind_ ? e.number <= last_number_ : subdir))
        return damaged("entries out of order");
    if (length == 0) return damaged("an empty name");
    e.name.resize(length);
    if (f_.read(e.name.data(), length) != length) return damaged("it is cut short");
    if (e.name.find('\0') != std::string::npos) return damaged("a name with a NUL byte");
    seen_ = true;
    last_kind_ = e.kind;
    last_number_ = e.number;
    ++entries_;
    return Next::Entry;
}

bool LongNameWriter::add(LongNameKind kind, uint32_t number, const char* name, size_t length) {
    if (!begun_) {
        // write_text_line returns 0 on success, so a nonzero result from either call means
        // failure.
        if (write_text_line(kLongNameMagic, f_) || write_text_line(kLongNameVersion, f_))
            return false;
        begun_ = true;
    }
    // The length field has two bytes, so a 70000-byte name is cut to 65535.
    if (length > kLongNameMax) length = kLongNameMax;
    uint8_t head[1 + kEntryHead] = {
        static_cast<uint8_t>(kind),         static_cast<uint8_t>(number),
        static_cast<uint8_t>(number >> 8),  static_cast<uint8_t>(number >> 16),
        static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(length),
        static_cast<uint8_t>(length >> 8)};
    return f_.write(head, sizeof head) == sizeof head && f_.write(name, length) == length;
}

bool LongNameWriter::finish() {
    // Without entries nothing is written and the result is still true.
    return !begun_ || f_.putc(static_cast<char>(kEndMark));
}

}  // namespace tv
