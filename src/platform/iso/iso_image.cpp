#include "platform/iso/iso_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/critical_error.h"
#include "platform/host_reason.h"
#include "platform/iso/iso_records.h"
#include "platform/iso/iso_volume.h"
#include "platform/iso9660_library.h"

namespace tv::platform {
namespace {

constexpr off_t kDescriptorOffset = 16 * ISO_BLOCKSIZE;

// The library would print its complaints about a damaged image on the terminal.
void no_log(cdio_log_level_t, const char*) {}

std::shared_ptr<iso9660_t> open_with(const Iso9660Library& lib, const std::string& host_path,
                                     iso_extension_mask_t mask) {
    iso9660_t* iso = lib.iso9660_open_ext(host_path.c_str(), mask);
    if (!iso) return nullptr;
    return std::shared_ptr<iso9660_t>(iso, [&lib](iso9660_t* p) { lib.iso9660_close(p); });
}

// Whether the root directory carries Rock Ridge names (a root whose records are
// not sound carries none; the volume reports it when it is listed).
bool has_rock_ridge(const Iso9660Library& lib, iso9660_t* iso, uint32_t image_sectors) {
    iso9660_stat_t* root = lib.iso9660_ifs_stat(iso, "/");
    if (!root) return false;
    bool sound = directory_records_sound(lib, iso, root->lsn, root->size, image_sectors, true);
    lib.iso9660_stat_free(root);
    if (!sound) return false;
    CdioList_t* list = lib.iso9660_ifs_readdir(iso, "/");
    if (!list) return false;
    bool rock = false;
    for (CdioListNode_t* node = lib._cdio_list_begin(list); node && !rock;
         node = lib._cdio_list_node_next(node))
        rock = static_cast<iso9660_stat_t*>(lib._cdio_list_node_data(node))->rr.b3_rock == yep;
    lib.iso9660_filelist_free(list);
    return rock;
}

}  // namespace

bool is_iso9660_image(const std::string& host_path) {
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char descriptor[6] = {};
    bool iso = pread(fd, descriptor, sizeof descriptor, kDescriptorOffset) ==
                   static_cast<ssize_t>(sizeof descriptor) &&
               std::memcmp(descriptor + 1, "CD001", 5) == 0;
    ::close(fd);
    return iso;
}

std::unique_ptr<Volume> open_iso_image(const std::string& host_path) {
    // Without the libraries the image is a disk that cannot be read.
    const Iso9660Library* lib = iso9660_library();
    if (!lib) {
        record_host_reason(iso9660_library_error());
        record_critical_error(kDriveNotReady);
        return nullptr;
    }
    lib->cdio_log_set_handler(no_log);
    struct stat st {};
    if (stat(host_path.c_str(), &st) != 0) {
        record_critical_error(kDriveNotReady);
        return nullptr;
    }
    // Rock Ridge names are the fullest; without them, Joliet's.
    auto sectors = static_cast<uint32_t>(std::min<off_t>(st.st_size / ISO_BLOCKSIZE, UINT32_MAX));
    auto iso = open_with(*lib, host_path, ISO_EXTENSION_ROCK_RIDGE);
    if (iso && !has_rock_ridge(*lib, iso.get(), sectors))
        iso = open_with(*lib, host_path, ISO_EXTENSION_ALL);
    if (!iso) {
        record_critical_error(kUnknownMedia);
        return nullptr;
    }
    return std::make_unique<IsoVolume>(*lib, std::move(iso), sectors);
}

}  // namespace tv::platform
