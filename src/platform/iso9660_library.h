// libiso9660 and the libcdio it stands on, loaded on the first ISO 9660 image
// opened as a drive.  The libraries' own headers give the types; their functions
// are called through the table, whose members carry the functions' names:
// iso9660_library()->iso9660_open_ext(...).
#pragma once

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <string>

namespace tv::platform {

inline constexpr const char* kCdioSoname = "libcdio.so.19";
inline constexpr const char* kIso9660Soname = "libiso9660.so.11";

// The functions of libcdio, then those of libiso9660.
#define TV_CDIO_FUNCTIONS(X) \
    X(cdio_log_set_handler)  \
    X(_cdio_list_begin)      \
    X(_cdio_list_node_next)  \
    X(_cdio_list_node_data)
#define TV_ISO9660_FUNCTIONS(X)     \
    X(iso9660_open_ext)             \
    X(iso9660_close)                \
    X(iso9660_ifs_stat)             \
    X(iso9660_stat_free)            \
    X(iso9660_ifs_readdir)          \
    X(iso9660_filelist_free)        \
    X(iso9660_iso_seek_read)        \
    X(iso9660_ifs_get_joliet_level) \
    X(iso9660_ifs_read_pvd)         \
    X(iso9660_get_pvd_space_size)   \
    X(iso9660_ifs_get_volume_id)    \
    X(iso9660_get_ltime)

struct Iso9660Library {
#define TV_ISO9660_MEMBER(name) decltype(&::name) name = nullptr;
    TV_CDIO_FUNCTIONS(TV_ISO9660_MEMBER)
    TV_ISO9660_FUNCTIONS(TV_ISO9660_MEMBER)
#undef TV_ISO9660_MEMBER
};

// The table, the libraries loaded on the first call; null when one cannot be
// loaded or lacks a function (iso9660_library_error() then says why).
const Iso9660Library* iso9660_library();
std::string iso9660_library_error();

}  // namespace tv::platform
