// Today's archives, listed through libarchive: TAR (plain and compressed with
// gzip, bzip2, xz or zstd), 7Z, RAR (4 and 5), CAB and ISO 9660 files.  Only the
// headers are listed; no member is extracted.
//
// Each member becomes an archive member as every reader makes one: the name after
// the last '/' or '\\' of the stored path, upper-cased and split into 8.3 fields;
// a directory entry with an empty name and extension; the uncompressed size
// (above 4294967295: 4294967295); the modification time converted as UTC.
//
// A row whose DOS extension only names the compression (.GZ, .BZ2, .XZ, .ZST)
// also matches files that hold no TAR archive: those stay plain files without a
// message.  Anything else the library cannot read (damage, encrypted headers,
// a file of another format) gives the corruption message; the members listed
// before it stay.
#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "console/prompts.h"
#include "indexing/archive_frame.h"
#include "indexing/readers/reader_common.h"

namespace tv {
namespace readers {
namespace {

// The error number libarchive gives a file none of its enabled formats
// recognises (its ARCHIVE_ERRNO_FILE_FORMAT, which its public header leaves out).
#ifdef EFTYPE
constexpr int kUnrecognisedFormat = EFTYPE;
#else
constexpr int kUnrecognisedFormat = EILSEQ;
#endif

// The library reads the archive through the program's own File.
struct FileSource {
    platform::File* file;
    char buffer[64 * 1024];
};

la_ssize_t read_source(archive*, void* data, const void** out) {
    auto* source = static_cast<FileSource*>(data);
    size_t n = source->file->read(source->buffer, sizeof source->buffer);
    if (n == 0 && source->file->error()) return -1;
    *out = source->buffer;
    return static_cast<la_ssize_t>(n);
}

la_int64_t seek_source(archive*, void* data, la_int64_t offset, int whence) {
    auto* source = static_cast<FileSource*>(data);
    if (!source->file->seek(offset, whence)) return ARCHIVE_FATAL;
    return source->file->tell();
}

void enable_formats(archive* a, LibraryFormat format) {
    switch (format) {
        case LibraryFormat::Tar:
        case LibraryFormat::CompressedTar:
            archive_read_support_format_tar(a);
            archive_read_support_filter_gzip(a);
            archive_read_support_filter_bzip2(a);
            archive_read_support_filter_xz(a);
            archive_read_support_filter_lzma(a);
            archive_read_support_filter_zstd(a);
            archive_read_support_filter_compress(a);
            break;
        case LibraryFormat::SevenZip:
            archive_read_support_format_7zip(a);
            break;
        case LibraryFormat::Rar:
            archive_read_support_format_rar(a);
            archive_read_support_format_rar5(a);
            break;
        case LibraryFormat::Cab:
            archive_read_support_format_cab(a);
            break;
        case LibraryFormat::Iso:
            archive_read_support_format_iso9660(a);
            break;
    }
}

const char* corrupted_text(LibraryFormat format) {
    switch (format) {
        case LibraryFormat::SevenZip:
            return " is corrupted or not a 7Z archive\n";
        case LibraryFormat::Rar:
            return " is corrupted or not a RAR archive\n";
        case LibraryFormat::Cab:
            return " is corrupted or not a CAB archive\n";
        case LibraryFormat::Iso:
            return " is corrupted or not an ISO 9660 image\n";
        default:
            return " is corrupted or not a TAR archive\n";
    }
}

// The library gives names in the character set of the locale in force, and none
// at all for a name it cannot convert (in the "C" locale, any name beyond ASCII
// held as Unicode, as RAR keeps them).  While an archive is listed, this thread's
// locale is UTF-8: every name comes out, as UTF-8.
class Utf8Names {
  public:
    Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
        if (utf8_) previous_ = uselocale(utf8_);
    }
    ~Utf8Names() {
        if (!utf8_) return;
        uselocale(previous_);
        freelocale(utf8_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

  private:
    locale_t utf8_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// What a member's header gives, before it becomes a record.
struct MemberInfo {
    std::string long_name;  // the name after the last separator, as stored (UTF-8)
    bool is_root = false;   // the root directory itself (".", as ISO 9660 files list it)
    bool is_directory = false;
    uint32_t size = 0;
    uint16_t date = 0, time = 0;
};

MemberInfo member_info(archive_entry* entry) {
    MemberInfo m;
    const char* path = archive_entry_pathname_utf8(entry);
    if (!path) path = archive_entry_pathname(entry);
    std::string stored = path ? path : "";
    m.is_root = stored == "." || stored == "./" || stored == "/";
    while (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) stored.pop_back();
    size_t slash = stored.find_last_of("/\\");
    m.long_name = slash == std::string::npos ? stored : stored.substr(slash + 1);
    m.is_directory = archive_entry_filetype(entry) == AE_IFDIR ||
                     (path && path[0] && (path[std::strlen(path) - 1] == '/'));
    if (archive_entry_size_is_set(entry) && !m.is_directory) {
        la_int64_t size = archive_entry_size(entry);
        m.size = size < 0 ? 0
                 : size > std::numeric_limits<uint32_t>::max()
                     ? std::numeric_limits<uint32_t>::max()
                     : static_cast<uint32_t>(size);
    }
    time_t seconds = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
    uint32_t stamp = seconds < 0 ? 0
                     : static_cast<uint64_t>(seconds) > std::numeric_limits<uint32_t>::max()
                         ? std::numeric_limits<uint32_t>::max()
                         : static_cast<uint32_t>(seconds);
    unix_to_dos(stamp, m.date, m.time);
    return m;
}

// Records one member; false when the run must stop (the table refused it, or
// memory ran out for its long name).
bool record_member(const ArchiveJob& job, const MemberInfo& m) {
    FileRecord& r = new_member(job);
    if (!m.is_directory) {
        set_member_name(r, m.long_name.c_str(), m.long_name.size(), "", true);
        if (!set_member_long_name(r, m.long_name.c_str(), m.long_name.size(), "")) {
            show_message("Out of memory in library_members", 0);
            return false;
        }
    }
    r.size = m.size;
    r.date = m.date;
    r.time = m.time;
    return commit_member();
}

}  // namespace

void library_members(platform::File& file, const ArchiveJob& job, LibraryFormat format) {
    Utf8Names utf8_names;
    archive* a = archive_read_new();
    if (!a) return;
    enable_formats(a, format);
    auto source = std::make_unique<FileSource>();
    source->file = &file;
    archive_read_set_read_callback(a, read_source);
    archive_read_set_seek_callback(a, seek_source);
    archive_read_set_callback_data(a, source.get());
    bool listed_any = false;
    bool damaged = archive_read_open1(a) != ARCHIVE_OK;
    while (!damaged) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            damaged = true;
            break;
        }
        listed_any = true;
        MemberInfo m = member_info(entry);
        if (m.is_root) continue;
        if (!record_member(job, m) || memory_almost_out()) break;
    }
    bool unrecognised = archive_errno(a) == kUnrecognisedFormat;
    archive_read_free(a);
    if (!damaged) return;
    if (format == LibraryFormat::CompressedTar && !listed_any && unrecognised) return;
    job.corrupted(corrupted_text(format));
}

}  // namespace readers

namespace {

void list_library_archive(const char* search_spec, const char* name, int switch_value,
                          readers::LibraryFormat format) {
    readers::ArchiveJob job;
    auto file = readers::start_archive(search_spec, name, switch_value, job);
    if (!file) return;
    readers::library_members(*file, job, format);
    file->close();
}

}  // namespace

void taradd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::Tar);
}
void compressed_taradd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::CompressedTar);
}
void sevenzipadd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::SevenZip);
}
void raradd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::Rar);
}
void cabadd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::Cab);
}
void isoadd(const char* search_spec, const char* name, int switch_value) {
    list_library_archive(search_spec, name, switch_value, readers::LibraryFormat::Iso);
}

}  // namespace tv
