// Novosielski libraries (.LBR, of CP/M origin): a directory of 32-byte entries
// in the first sectors (128 bytes each), then the members, each in whole sectors.
//
// Directory entry:
//
//   +0  status: 00h in use, FEh deleted, FFh never used (ends the directory)
//   +1  name (8, blank-padded)   +9 extension (3, blank-padded)
//   +12 first sector (16)   +14 length in sectors (16)   +16 CRC (16)
//   +18 creation date (16, CP/M day: day 1 = 1 January 1978)   +20 change date
//   +22 creation time (16, DOS)   +24 change time   +26 pad count (unused bytes
//   of the last sector)   +27 filler (5)
//
// Entry 0 describes the directory itself: status 0, first sector 0, its length
// in sectors, a name of eleven blanks or "********DIR".  In a "********DIR"
// library the entries hold their creation date and time as text at +16
// ("MM/DD/YYHH:MM:SS"), which covers the pad count: their sizes are whole sectors.
#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "indexing/readers/le_fields.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

constexpr const char* kNotLibrary = " is not a valid Novosielski .LBR file\n";

constexpr size_t kEntrySize = 32;
constexpr size_t kStatus = 0;
constexpr size_t kName = 1;
constexpr size_t kNameLength = 8;
constexpr size_t kExt = 9;
constexpr size_t kExtLength = 3;
constexpr size_t kIndex = 12;
constexpr size_t kLength = 14;
constexpr size_t kCreationDate = 18;
constexpr size_t kCreationTime = 22;
constexpr size_t kPadCount = 26;
constexpr size_t kDateText = 16;
constexpr size_t kDateTextLength = 16;

constexpr uint8_t kInUse = 0x00;
constexpr uint8_t kNeverUsed = 0xFF;
constexpr uint32_t kSector = 128;
constexpr uint32_t kEntriesPerSector = kSector / kEntrySize;

constexpr uint16_t kFirstDay1980 = 731;     // CP/M day of 1 January 1980
constexpr uint32_t kDays1970To1978 = 2922;  // days from 1 January 1970 to CP/M day 1

// A blank-padded field without its trailing blanks (and ended at a NUL).
void copy_field(char* out, const uint8_t* field, size_t width) {
    size_t n = strnlen(reinterpret_cast<const char*>(field), width);
    while (n > 0 && field[n - 1] == ' ') --n;
    std::memcpy(out, field, n);
    out[n] = '\0';
}

uint16_t cpm_date(uint16_t day) {
    if (day < kFirstDay1980) day = kFirstDay1980;
    return dos_date_of_day(kDays1970To1978 + day - 1u);
}

// "MM/DD/YYHH:MM:SS" into a DOS date and time; both 0 when the text is no date.
void text_date(const uint8_t* field, uint16_t& date, uint16_t& time) {
    char text[kDateTextLength + 1];
    std::memcpy(text, field, kDateTextLength);
    text[kDateTextLength] = '\0';
    int month, day, year, hour, minute, second;
    date = time = 0;
    if (std::sscanf(text, "%d/%d/%2d%d:%d:%2d", &month, &day, &year, &hour, &minute, &second) != 6)
        return;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return;
    year += year < 78 ? 2000 : 1900;
    date = year < 1980 ? dos_date(1980, 1, 1) : dos_date(year, month, day);
    time = dos_time(hour, minute, second);
}

bool is_directory_entry(const uint8_t (&e)[kEntrySize]) {
    const char* name = reinterpret_cast<const char*>(e + kName);
    return e[kStatus] == kInUse && le16(e + kIndex) == 0 && le16(e + kLength) != 0 &&
           (std::memcmp(name, "           ", 11) == 0 || std::memcmp(name, "********DIR", 11) == 0);
}

}  // namespace

void lbr_members(platform::File& f, const ArchiveJob& job) {
    uint8_t e[kEntrySize];
    if (!read_exact(f, e, sizeof e) || !is_directory_entry(e)) {
        job.corrupted(kNotLibrary);
        return;
    }
    const bool dates_as_text = std::memcmp(e + kName, "********DIR", 11) == 0;
    const uint32_t entries = le16(e + kLength) * kEntriesPerSector;
    for (uint32_t i = 1; i < entries; ++i) {
        if (!read_exact(f, e, sizeof e)) {
            job.corrupted(kNotLibrary);
            return;
        }
        if (e[kStatus] == kNeverUsed) return;
        if (e[kStatus] != kInUse) continue;  // deleted
        FileRecord& member = new_member(job);
        copy_field(member.name, e + kName, kNameLength);
        copy_field(member.ext, e + kExt, kExtLength);
        const uint32_t whole = le16(e + kLength) * kSector;
        if (dates_as_text) {
            member.size = whole;
            text_date(e + kDateText, member.date, member.time);
        } else {
            const uint32_t pad = e[kPadCount];
            member.size = whole > pad ? whole - pad : 0;
            member.date = cpm_date(le16(e + kCreationDate));
            member.time = le16(e + kCreationTime);
        }
        if (!commit_member()) return;
    }
}

}  // namespace readers

void lbradd(const char* search_spec, const char* name, int switch_value) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::lbr_members(*file, job);
    file->close();
}

}  // namespace tv
