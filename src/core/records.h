// The records of the catalogue: one per file (or archive member, or .ID entry),
// one per disk.  The fields that the database file stores are laid out here in the
// file's order; the file code writes them field by field.
#pragma once

#include <cstdint>

namespace tv {

// Bit 31 of a file's disk field: the record is a member of an archive file.  (The
// standard database file keeps the flag in bit 15 of its 16-bit disk word; the
// file code moves it.)  File, disk and subdirectory indices are 32-bit throughout.
constexpr uint32_t ARCHIVE_MEMBER = 0x80000000u;

struct FileRecord {
    char name[9] = {};  // up to 8 characters, upper case; empty for an .ID entry
    char ext[4] = {};   // up to 3 characters; "ID" for an .ID entry
    uint16_t date = 0;  // DOS packed date
    uint16_t time = 0;  // DOS packed time
    uint32_t size = 0;
    uint32_t disk = 0;    // disk index, ARCHIVE_MEMBER for a member
    uint32_t parent = 0;  // subdirectory index; for a member, its archive's file index
    char* comment = nullptr;
    char* category = nullptr;
    // The name as the medium spells it (host name, VFAT long name, archive member
    // name) when it differs in any way from name.ext; null otherwise.  Never part
    // of the record section of the database file.
    char* long_name = nullptr;

    bool is_member() const { return (disk & ARCHIVE_MEMBER) != 0; }
    uint32_t disk_number() const { return disk & ~ARCHIVE_MEMBER; }
};

// An .ID entry carries the comment of a disk or a subdirectory: empty name,
// extension "ID", not an archive member.  (A ZIP directory member, or a file named
// .PROFILE, also has an empty name, but is not one.)
bool is_id_entry(const FileRecord& f);

struct DiskRecord {
    char name[12] = {};  // exactly 11 characters, blank-padded, then NUL
    uint32_t total_bytes = 0;
    uint32_t free_bytes = 0;
    uint32_t files = 0;  // file records of the disk, .ID entries not counted
    uint32_t subdirs = 0;
    uint16_t date_indexed = 0;  // DOS packed date
    char bootable = 'N';        // 'Y', 'N', or '?' for a dummy entry
};

// DOS packed dates and times.
constexpr uint16_t dos_date(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t dos_time(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}
constexpr int date_year(uint16_t d) {
    return 1980 + (d >> 9);
}
constexpr int date_month(uint16_t d) {
    return (d >> 5) & 0x0F;
}
constexpr int date_day(uint16_t d) {
    return d & 0x1F;
}
constexpr int time_hour(uint16_t t) {
    return t >> 11;
}
constexpr int time_minute(uint16_t t) {
    return (t >> 5) & 0x3F;
}
constexpr int time_second(uint16_t t) {
    return (t & 0x1F) * 2;
}

}  // namespace tv
