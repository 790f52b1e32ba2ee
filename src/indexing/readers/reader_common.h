// What the archive readers share beyond the frame: the job a reader works on
// (which archive, where it is, how it is switched), the start every entry point
// makes, and the building of member records.
//
// Each reader has an entry point of the reader table (zipadd, arcadd, ...) that
// asks, opens and then hands the open file to its inner function below; tests
// call the inner functions with files held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/records.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "platform/file.h"

namespace tv::readers {

struct ArchiveJob {
    const char* search_spec = "";  // search specification of the directory ("...*.*")
    size_t dir_len = 0;            // length of its directory part
    const char* name = "";         // the archive's file name
    uint32_t archive = 0;          // index of the archive's own record
    int switch_value = kSwitchYes;
    // Opens the archive again, for a ZIP directory that spans disks.  The entry
    // points open the same path; null when that fails.
    std::function<std::unique_ptr<platform::File>()> reopen;
    // Before a reopen, the disk asked for goes into the drive.  A changer drive
    // inserts it itself: the image before the run's, or the run's again; in any
    // other drive the user has changed the disk.  Empty in tests.
    enum class Disk { Previous, Run };
    std::function<void(Disk)> insert_disk;

    bool only_comments() const { return switch_value == kSwitchOnlyComments; }
    // The directory part of the specification.
    std::string directory() const {
        return std::string(search_spec, std::min(dir_len, std::strlen(search_spec)));
    }
    // "\v", the directory, the name and the reader's own text.
    void corrupted(const char* text) const { report_corrupted(search_spec, dir_len, name, text); }
};

// The start of every reader: "Extract file/comment info from ..." when asked for,
// the archive's index (the last record), and the open file.  Null when the user
// said No or the file would not open ("Unable to open " was printed).
std::unique_ptr<platform::File> start_archive(const char* search_spec, const char* name,
                                              int switch_value, ArchiveJob& job);

// Slot file_count, cleared and made a member of the job's archive on the disk
// being indexed.
FileRecord& new_member(const ArchiveJob& job);
// Name and extension of a member from a stored path of at most len bytes (it ends
// earlier at a NUL): the part after the last of the separators, upper-cased when
// asked, split into 8 + 3 characters.
void set_member_name(FileRecord& r, const char* stored, size_t len, std::string_view separators,
                     bool upper);
// The member's long name: the stored path of at most len bytes (it ends earlier
// at a NUL) after the last of the separators, its bytes as stored, kept when it
// differs from the member's 8.3 fields (set_long_name).  False when memory ran out.
bool set_member_long_name(FileRecord& r, const char* stored, size_t len,
                          std::string_view separators);
// Releases the comment of a member that will not be committed.
void release_comment(FileRecord& r);
// add_file for the member in slot file_count.  False when the table refused it
// (limit_reached is set); the refused member's comment and long name are
// released with it.
bool commit_member();

// DOS date and time of a UNIX time stamp, taken as UTC; stamps before 1 January
// 1980 give 1 January 1980 00:00:00.
void unix_to_dos(uint32_t seconds, uint16_t& date, uint16_t& time);
// DOS date of the day that lies days after 1 January 1970, kept within what a DOS
// date holds (1 January 1980 to 31 December 2107).
uint16_t dos_date_of_day(uint32_t days);

// The inner readers: each walks one open archive for its job.
void zip_members(platform::File& file, const ArchiveJob& job);
void arc_members(platform::File& file, const ArchiveJob& job);
void arj_members(platform::File& file, const ArchiveJob& job);
void lzh_members(platform::File& file, const ArchiveJob& job);
void zoo_members(platform::File& file, const ArchiveJob& job);
void lbr_members(platform::File& file, const ArchiveJob& job);
void hyper_members(platform::File& file, const ArchiveJob& job);

// The formats listed through libarchive.  CompressedTar is a TAR archive found by
// its compression's extension alone (.GZ, .BZ2, ...): a file that holds none is
// left without a message.
enum class LibraryFormat { Tar, CompressedTar, SevenZip, Rar, Cab, Iso };
void library_members(platform::File& file, const ArchiveJob& job, LibraryFormat format);

}  // namespace tv::readers
