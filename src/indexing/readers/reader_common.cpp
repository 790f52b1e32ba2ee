/*
 * Opens an archive for the member readers and gives them the steps that turn each stored header
 * into a catalog record. A reader calls start_archive once, then for each member new_member, the
 * name setters and commit_member. The record is built in place in the catalog slot just past the
 * last counted file, so one member must be committed before the next is begun. The date helpers
 * turn UNIX times into the DOS date and time words a record holds.
 */
#include "indexing/readers/reader_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/long_names.h"
#include "console/screen.h"
#include "core/names.h"
#include "indexing/plain_text.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/memory.h"

namespace tv::readers {

namespace {

// A changer drive takes the disk a spanned archive asks for, and names its image
// as it does at the disk prompt.
void insert_changer_disk(char letter, ArchiveJob::Disk disk) {
    if (!platform::is_changer(letter)) return;
    std::string image = disk == ArchiveJob::Disk::Previous ? platform::previous_disk(letter)
                                                           : platform::put_back_disk(letter);
    if (image.empty()) return;
    size_t slash = image.find_last_of('/');
    write_plain(image.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    newline(kToScreen);
}

}  // namespace

std::unique_ptr<platform::File> start_archive(const char* search_spec, const char* name,
                                              int switch_value, ArchiveJob& job) {
    if (ask_extract(name)) return nullptr;
    job.search_spec = search_spec;
    job.name = name;
    // Taken before any member is added, while the last counted record is still the archive itself;
    // new_member stores this index as each member's parent.
    job.archive = static_cast<uint32_t>(catalog().file_count - 1);
    job.switch_value = switch_value;
    auto file = open_archive(search_spec, name, job.dir_len);
    if (file) {
        std::string path_spec(search_spec), file_name(name);
        // The lambda keeps its own string copies, so it can run after the caller's pointers are
        // gone, and its own dir_len leaves the job's value alone.
        job.reopen = [path_spec, file_name]() {
            size_t dir_len = 0;
            return open_archive(path_spec.c_str(), file_name.c_str(), dir_len);
        };
        const int drive = platform::drive_of(search_spec);
        // Drive numbers count from 1, so 1 gives 'A'; at 0 or below no disk callback is set.
        if (drive > 0) {
            const char letter = static_cast<char>('A' + drive - 1);
            job.insert_disk = [letter](ArchiveJob::Disk disk) {
                insert_changer_disk(letter, disk);
            };
        }
    }
    return file;
}

FileRecord& new_member(const ArchiveJob& job) {
    Catalog& c = catalog();
    FileRecord& r = file_at(c.file_count);
    // Clears whatever an earlier use of the slot left, so fields a reader doesn't set stay at
    // their defaults.
    r = FileRecord{};
    r.disk = c.disk_count | ARCHIVE_MEMBER;
    r.parent = job.archive;
    return r;
}

void set_member_name(FileRecord& r, const char* stored, size_t len, std::string_view separators,
                     bool upper) {
    // A NUL inside the stored field ends the name early.
    len = strnlen(stored, len);
    size_t start = 0;
    for (size_t i = 0; i < len; ++i)
        if (separators.find(stored[i]) != std::string_view::npos) start = i + 1;
    // A DOS name needs at most 8 + 1 + 3 characters, but its dot may come late.
    char text[1024];
    size_t n = std::min(len - start, sizeof text - 1);
    std::memcpy(text, stored + start, n);
    text[n] = '\0';
    if (upper)
        for (size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    split_name_ext(text, r.name, r.ext);
}

bool set_member_long_name(FileRecord& r, const char* stored, size_t len,
                          std::string_view separators) {
    len = strnlen(stored, len);
    size_t start = 0;
    for (size_t i = 0; i < len; ++i)
        if (separators.find(stored[i]) != std::string_view::npos) start = i + 1;
    return set_long_name(r, stored + start, len - start);
}

void release_comment(FileRecord& r) {
    mem::release(r.comment);
    // Cleared because commit_member releases the comment of a refused record, which would
    // otherwise free it twice.
    r.comment = nullptr;
}

bool commit_member() {
    Catalog& c = catalog();
    if (add_file() == 0) return true;
    // A refused record still sits in the uncounted slot, so the strings it owns are freed here.
    FileRecord& refused = file_at(c.file_count);
    mem::release(refused.comment);
    mem::release(refused.long_name);
    refused.comment = refused.long_name = nullptr;
    return false;
}

namespace {

// Calendar date of a day counted from 1 January 1970 (the proleptic Gregorian
// calendar, counted in 400-year eras of 146097 days, years starting in March).
void civil_date(uint32_t days, int& year, int& month, int& day) {
    const uint64_t z = uint64_t{days} + 719468;  // days since 1 March of year 0
    const uint64_t era = z / 146097;
    const uint64_t doe = z - era * 146097;
    const uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const uint64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400) + (month <= 2 ? 1 : 0);
}

constexpr uint32_t kDays1970To1980 = 3652;
constexpr uint32_t kSecondsPerDay = 86400;

}  // namespace

uint16_t dos_date_of_day(uint32_t days) {
    if (days < kDays1970To1980) days = kDays1970To1980;
    int year, month, day;
    civil_date(days, year, month, day);
    // A DOS date has seven bits for years from 1980, so 2107 is the last it can hold.
    if (year > 2107) return dos_date(2107, 12, 31);
    return dos_date(year, month, day);
}

void unix_to_dos(uint32_t seconds, uint16_t& date, uint16_t& time) {
    constexpr uint32_t k1980 = kDays1970To1980 * kSecondsPerDay;  // 315532800
    // Earlier times, including 0 for an unset one, become midnight on 1 January 1980.
    if (seconds < k1980) seconds = k1980;
    date = dos_date_of_day(seconds / kSecondsPerDay);
    uint32_t rest = seconds % kSecondsPerDay;
    time = dos_time(static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                    static_cast<int>(rest % 60));
}

}  // namespace tv::readers
