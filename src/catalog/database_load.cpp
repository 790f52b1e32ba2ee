#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/database_long_names.h"
#include "catalog/db_format.h"
#include "console/disk_errors.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// The state of one load, with the progress markers of the error report.
// Counts and indices are held wider than any table so that sums and the -1 of
// "not yet" need no care.
struct Load {
    platform::File* file = nullptr;
    bool merging = false;            // the file's disks go after those in memory
    bool extended = false;           // a "TVEXTEND" file: 32-bit numbers
    int64_t D0 = 0, S0 = 0, F0 = 0;  // counts before the load
    int64_t D = 0, S = 0, F = 0;     // counts after it
    bool release1 = false;
    int64_t nv = -1, ns = -1, nf = -1;
    bool check_subdirs = true;
    bool first_member_fault = true;
    int64_t v = 0;  // disk of the last record with a valid disk number
    int64_t w = 0;  // disk last named in a "Please reindex" line
    bool reindex_asked = false;
    bool truncated = false;
    bool root_read = false;
};

enum class Outcome { Done, ReadError, OutOfMemory };

// The line that follows a refusal the Extended edition would not make.
constexpr const char* kExtendedHint = "Start TALLYVOL with --extended to load it";

const char* disk_name(int64_t d) {
    Catalog& c = catalog();
    return d >= 0 && d < c.max_disks ? c.disk_table[d].name : "";
}

// A count, a subdirectory's disk number: a word, or a long in an extended file.
// False at the end of the file (a word of 0xFFFF counts as the end, as it always
// has in the standard variant).
bool read_number(Load& L, int64_t& value) {
    if (L.extended) {
        bool ok = false;
        value = read_long(*L.file, ok);
        return ok;
    }
    uint16_t w = read_word(*L.file);
    value = w;
    return w != 0xFFFF;
}

void say(const char* text) {
    write_text(text, kToScreen);
}

Outcome read_disks(Load& L) {
    const size_t size = L.extended ? kExtendedDiskBlock : kDiskBlock;
    for (int64_t i = L.D0; i < L.D; ++i) {
        L.nv = i;
        DiskRecord& d = disk_at(static_cast<uint32_t>(i));
        d = DiskRecord{};
        uint8_t block[kExtendedDiskBlock];
        if (L.file->read(d.name, 11) != 11) return Outcome::ReadError;
        d.name[11] = '\0';
        if (L.file->read(block, size) != size) return Outcome::ReadError;
        if (L.extended)
            decode_extended_disk_block(block, d);
        else
            decode_disk_block(block, d);
    }
    return Outcome::Done;
}

Outcome read_subdirs(Load& L) {
    Catalog& c = catalog();
    char line[256];
    int64_t number = 0;
    if (L.merging) {
        read_number(L, number);
        if (!read_text_line(line, 255, *L.file)) return Outcome::ReadError;
    }
    // The end marker of a disk number: a word of 0xFFFF in the standard variant,
    // also after the merge offset is added.
    const int64_t end_marker = L.extended ? 0xFFFFFFFF : 0xFFFF;
    for (int64_t i = L.S0; i < L.S; ++i) {
        if (!read_number(L, number) || L.D0 + number == end_marker) return Outcome::ReadError;
        if (!read_text_line(line, 255, *L.file)) return Outcome::ReadError;
        char* path = mem::copy_text(line);
        if (!path) return Outcome::OutOfMemory;
        c.subdir_disks[i] = static_cast<uint32_t>(L.D0 + number);
        c.subdir_paths[i] = path;
        if (c.subdir_long_paths) c.subdir_long_paths[i] = nullptr;
        L.ns = i;
        if (i == 0) L.root_read = true;
    }
    return Outcome::Done;
}

void report_inconsistent_subdir(Load& L, const FileRecord& r) {
    int64_t named = r.disk_number();
    if (named >= L.D) named = L.v + 1 < L.D ? L.v + 1 : L.D - 1;
    write_strings(true, {"\nInconsistent subdirectory info found starting at disk ",
                         disk_name(named), "\nContact DRAXOM for help with data recovery"});
    wait_for_menu();
    L.check_subdirs = false;
}

// Puts right a member whose disk or archive does not fit: it keeps its archive only
// when the archive lies before it on the same disk and is no member itself.
void repair_member(Load& L, int64_t index, FileRecord& r) {
    Catalog& c = catalog();
    if (r.disk_number() != L.v) {
        if (L.first_member_fault) {
            L.first_member_fault = false;
            show_message(
                "Invalid volume number found for archive file member(s).  Attempting\nrepair, "
                "some disks may be flagged for reindexing",
                0);
        }
        r.disk = static_cast<uint32_t>(L.v) | ARCHIVE_MEMBER;
    }
    bool keeps = r.parent < index && !c.file_table[r.parent].is_member() &&
                 c.file_table[r.parent].disk_number() == L.v;
    if (keeps) return;
    if (L.w != L.v) {
        L.w = L.v;
        write_strings(true, {"Please reindex ", disk_name(L.v), "\n"});
        L.reindex_asked = true;
    }
    r.parent = 0;
    r.disk = static_cast<uint32_t>(L.v);
}

// The text of a field after its marker, read as read_text_line() reads a line of
// at most capacity characters: a comment past the configured length is cut and
// trimmed, an empty text leaves the field null.
Outcome read_text(Load& L, size_t capacity, char*& field, bool is_comment) {
    // Most texts lie whole in the read buffer: copied from there straight into
    // the arena, the line feed found once and no copy on the way.
    size_t available = 0;
    const char* at = L.file->peek(capacity, available);
    if (at && available >= 1) {
        size_t span = std::min(available, capacity);
        const void* lf = std::memchr(at, '\n', span);
        size_t taken = 0, length = 0;
        if (lf) {
            length = static_cast<size_t>(static_cast<const char*>(lf) - at);
            taken = length + 1;
        } else if (span == capacity) {
            // capacity characters without a line feed: the last is dropped, the
            // rest of the line stays unread.
            length = capacity - 1;
            taken = capacity;
        }
        if (taken) {
            // A NUL ends the text, as it ends the line read into a buffer
            // (copy_text stops there too); a line within the comment length is
            // measured only once, by the copy.
            if (is_comment && length > settings().max_comment_length) length = strnlen(at, length);
            if (!is_comment || length <= settings().max_comment_length) {
                if (length > 0 && at[0] && !(field = mem::copy_text(at, length)))
                    return Outcome::OutOfMemory;
                L.file->skip(taken);
                return Outcome::Done;
            }
        }
    }
    static char line[1025];
    if (!read_text_line(line, capacity, *L.file)) return Outcome::ReadError;
    if (is_comment && std::strlen(line) > settings().max_comment_length) {
        line[settings().max_comment_length] = '\0';
        trim_blanks(line);
        L.truncated = true;
    }
    if (!line[0]) return Outcome::Done;
    field = mem::copy_text(line);
    return field ? Outcome::Done : Outcome::OutOfMemory;
}

Outcome read_text_field(Load& L, size_t capacity, char*& field, bool is_comment) {
    int marker = L.file->getc();
    if (marker < 0) return Outcome::ReadError;
    if (marker != 'C') return Outcome::Done;
    return read_text(L, capacity, field, is_comment);
}

Outcome read_files(Load& L) {
    Catalog& c = catalog();
    const size_t size = L.extended ? kExtendedFileBlock : kFileBlock;
    for (int64_t i = L.F0; i < L.F; ++i) {
        L.nf = i;
        FileRecord& r = c.file_table[i];
        // The fixed part and the byte after it are decoded from the read buffer
        // where it holds them; every field of the record is set from there.
        size_t available = 0;
        const char* at = L.file->peek(size + 1, available);
        int peek = -1;
        if (at && available > size) {
            r.comment = r.category = r.long_name = nullptr;
            const auto* block = reinterpret_cast<const uint8_t*>(at);
            if (L.extended)
                decode_extended_file_block(block, r);
            else
                decode_file_block(block, r);
            peek = block[size];
            L.file->skip(size + 1);
        } else {
            r = FileRecord{};
            uint8_t block[kExtendedFileBlock];
            if (L.file->read(block, size) != size) return Outcome::ReadError;
            if (L.extended)
                decode_extended_file_block(block, r);
            else
                decode_file_block(block, r);
            peek = L.file->getc();
        }
        if (L.merging) {
            r.disk = (r.disk & ARCHIVE_MEMBER) |
                     ((r.disk_number() + static_cast<uint32_t>(L.D0)) & ~ARCHIVE_MEMBER);
            if (r.is_member())
                r.parent += static_cast<uint32_t>(L.F0);
            else if (r.parent > 0)
                r.parent += static_cast<uint32_t>(L.S0 - 1);
        }
        if (peek < 0) return Outcome::ReadError;
        if (L.check_subdirs && !r.is_member() && r.parent > 0 &&
            (r.parent >= L.S || c.subdir_disks[r.parent] != r.disk_number()))
            report_inconsistent_subdir(L, r);
        if (r.is_member()) repair_member(L, i, r);
        if (r.disk_number() <= L.D - 1) L.v = r.disk_number();

        // The comment marker was read ahead of the checks.
        if (peek == 'C') {
            Outcome o = read_text(L, 1024, r.comment, true);
            if (o != Outcome::Done) return o;
        }
        if (!L.release1) {
            Outcome o = read_text_field(L, 255, r.category, false);
            if (o != Outcome::Done) return o;
        }
    }
    return Outcome::Done;
}

// Takes back what this load added, leaving the counts of before.
void roll_back(Load& L) {
    Catalog& c = catalog();
    int64_t keep = L.S0 > 0 ? L.S0 : (L.root_read ? 1 : 0);
    for (int64_t i = keep; i <= L.ns; ++i) {
        mem::release(c.subdir_paths[i]);
        c.subdir_paths[i] = nullptr;
        if (c.subdir_long_paths) {
            mem::release(c.subdir_long_paths[i]);
            c.subdir_long_paths[i] = nullptr;
        }
    }
    for (int64_t i = L.F0; i <= L.nf && i < c.max_files; ++i) {
        FileRecord& r = c.file_table[i];
        mem::release(r.comment);
        mem::release(r.category);
        mem::release(r.long_name);
        r.comment = r.category = r.long_name = nullptr;
    }
    c.subdir_count = static_cast<uint32_t>(keep);
    c.disk_count = static_cast<uint32_t>(L.D0);
    c.file_count = static_cast<uint32_t>(L.F0);
    if (c.subdir_count == 0) make_root();
}

// A plain load has freed the catalogue before it reads: every refusal after that
// point leaves an empty catalogue that still has its Root entry.
void refuse(Load& L) {
    if (!L.merging && catalog().subdir_count == 0) make_root();
    L.file->close();
}

bool load_file(const std::string& name, bool merging) {
    Catalog& c = catalog();
    auto file = platform::open_file(name, platform::OpenMode::Read);
    if (!file) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "File %s not found, any in-memory\ndata preserved, default name updated",
                      name.c_str());
        show_message(text, 0);
        return false;
    }
    Load L;
    L.file = file.get();
    L.merging = merging;
    c.previous_subset_valid = false;
    if (merging) {
        L.D0 = c.disk_count;
        L.S0 = c.subdir_count;
        L.F0 = c.file_count;
    } else {
        free_catalog();
    }
    void* token = mem::alloc(2048);  // the stream buffer of the load
    if (!token) {
        refuse(L);
        show_message("Out of memory in routine gettvl, quit and restart recommended", 0);
        return false;
    }
    struct Release {
        void* p;
        ~Release() { mem::release(p); }
    } release{token};

    // The texts and their block headers fit in twice the file's size (pages the
    // texts never reach cost nothing).
    int64_t file_bytes = L.file->size();
    mem::TextArena arena(file_bytes > 0 ? 2 * static_cast<size_t>(file_bytes) : 0);

    write_strings(false, {"\nLoading from ", name.c_str(), "..."});
    char line[16];
    Outcome outcome = Outcome::ReadError;
    do {
        if (!read_text_line(line, 9, *L.file)) break;
        L.extended = std::strcmp(line, kExtendedMagic) == 0;
        if (L.extended && !program().extended_edition) {
            refuse(L);
            show_message_with_reason("This database requires TALLYVOL/Extended", kExtendedHint);
            return false;
        }
        if (!L.extended && std::strcmp(line, kDatabaseMagic) != 0) {
            refuse(L);
            char text[400];
            std::snprintf(text, sizeof text, "%s is not a TALLYVOL database!", name.c_str());
            show_message(text, 0);
            return false;
        }
        if (!read_text_line(line, 7, *L.file)) break;
        L.release1 = line[0] == '1';
        int64_t d = 0, s = 0, f = 0;
        if (!read_number(L, d) || !read_number(L, s) || !read_number(L, f) || s == 0) break;
        L.D = L.D0 + d;
        L.S = L.S0 + s - (merging ? 1 : 0);
        L.F = L.F0 + f;
        L.v = L.D0;
        L.w = L.D;
        if (L.D > c.max_disks || L.S > c.max_subdirs || L.F > c.max_files) {
            refuse(L);
            char text[160];
            std::snprintf(
                text, sizeof text,
                "Database too large, requires %lld files, %lld subdirectories, %lld disks",
                static_cast<long long>(L.F), static_cast<long long>(L.S),
                static_cast<long long>(L.D));
            show_message(text, kMsgNoWait);
            std::string reason =
                "Limits: cOnfiguration menu, SiZe limits; save the configuration to keep them";
            if (!program().extended_edition && !fits_standard_variant(L.D, L.S, L.F))
                reason += std::string("\n") + kExtendedHint;
            show_message_with_reason("Configuration info must be changed to read this database.",
                                     reason);
            return false;
        }
        if ((outcome = read_disks(L)) != Outcome::Done) break;
        if ((outcome = read_subdirs(L)) != Outcome::Done) break;
        outcome = read_files(L);
    } while (false);

    if (outcome == Outcome::OutOfMemory) {
        L.file->close();
        roll_back(L);
        show_message("Out of memory in routine gettvl, quit and restart recommended", 0);
        return false;
    }
    if (outcome == Outcome::ReadError) {
        char text[120];
        std::snprintf(text, sizeof text, "Error reading database, nv, ns, nf = %lld, %lld, %lld.",
                      static_cast<long long>(L.nv), static_cast<long long>(L.ns),
                      static_cast<long long>(L.nf));
        show_message(text, 0);
        L.file->close();
        roll_back(L);
        return false;
    }

    load_long_names(*L.file, {merging, static_cast<uint32_t>(L.S0), static_cast<uint32_t>(L.F0),
                              static_cast<uint32_t>(L.S - L.S0 + (merging ? 1 : 0)),
                              static_cast<uint32_t>(L.F - L.F0)});
    c.disk_count = static_cast<uint32_t>(L.D);
    c.subdir_count = static_cast<uint32_t>(L.S);
    c.file_count = static_cast<uint32_t>(L.F);
    if (!L.file->close())
        show_message("\nError closing file", 0);
    else
        say("\n\nDatabase load completed");
    if (L.truncated) show_message("Warning, long comment(s) were found and truncated", 0);
    c.changed = merging;
    c.loaded_extended = c.loaded_extended || L.extended;
    if (L.reindex_asked) wait_for_menu();
    return true;
}

}  // namespace

bool load_database(const std::string& name, bool merging) {
    if (drive_ready(name.c_str())) return false;
    return load_file(name, merging);
}

}  // namespace tv
