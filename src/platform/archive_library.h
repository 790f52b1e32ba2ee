// libarchive, loaded on the first archive of one of its formats.  The library's
// own header gives the types; its functions are called through the table, whose
// members carry the functions' names: archive_library()->archive_read_new().
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace tv::platform {

inline constexpr const char* kArchiveSoname = "libarchive.so.13";

#define TV_ARCHIVE_FUNCTIONS(X)             \
    X(archive_read_new)                     \
    X(archive_read_free)                    \
    X(archive_read_support_format_tar)      \
    X(archive_read_support_format_7zip)     \
    X(archive_read_support_format_rar)      \
    X(archive_read_support_format_rar5)     \
    X(archive_read_support_format_cab)      \
    X(archive_read_support_format_iso9660)  \
    X(archive_read_support_filter_gzip)     \
    X(archive_read_support_filter_bzip2)    \
    X(archive_read_support_filter_xz)       \
    X(archive_read_support_filter_lzma)     \
    X(archive_read_support_filter_zstd)     \
    X(archive_read_support_filter_compress) \
    X(archive_read_set_read_callback)       \
    X(archive_read_set_seek_callback)       \
    X(archive_read_set_callback_data)       \
    X(archive_read_open1)                   \
    X(archive_read_next_header)             \
    X(archive_errno)                        \
    X(archive_entry_pathname)               \
    X(archive_entry_pathname_utf8)          \
    X(archive_entry_filetype)               \
    X(archive_entry_size_is_set)            \
    X(archive_entry_size)                   \
    X(archive_entry_mtime_is_set)           \
    X(archive_entry_mtime)

struct ArchiveLibrary {
#define TV_ARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
    TV_ARCHIVE_FUNCTIONS(TV_ARCHIVE_MEMBER)
#undef TV_ARCHIVE_MEMBER
};

// The table, the library loaded on the first call; null when it cannot be loaded
// or lacks a function (archive_library_error() then says why).
const ArchiveLibrary* archive_library();
std::string archive_library_error();

}  // namespace tv::platform
