/*
 * Serves DOS file requests from a read-only ISO 9660 image. A DOS path is walked from the root one
 * component at a time; a directory not yet in the cache is checked, read through libiso9660 and
 * given DOS short names, and later lookups match those short names. Listing and opening both go
 * through that walk, and an opened file then reads its extent by sector, independently of the
 * cache. Damage and attempts to write are reported by recording a critical error before the
 * failing return.
 */
#include "platform/iso/iso_volume.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <numeric>

#include "platform/critical_error.h"
#include "platform/dos_time.h"
#include "platform/host_space.h"
#include "platform/iso/iso_records.h"
#include "platform/short_names.h"

namespace tv::platform {
namespace {

constexpr uint32_t kSectorSize = ISO_BLOCKSIZE;

// A file's bytes, read sector by sector from its extent.
class IsoFileBackend final : public FileBackend {
  public:
    IsoFileBackend(std::shared_ptr<iso9660_t> iso, uint32_t lsn, uint32_t size)
        : iso_(std::move(iso)), lsn_(lsn), size_(size) {}

    // The library reads whole sectors, so the range is widened to sector bounds and the wanted
    // part copied out. At position 3000 with 2000 bytes asked, sectors 1 to 2 are read and copying
    // starts at offset 952.
    int64_t read(void* buf, size_t n) override {
        if (pos_ >= size_) return 0;
        n = static_cast<size_t>(std::min<uint64_t>(n, size_ - pos_));
        const uint64_t first = pos_ / kSectorSize;
        const uint64_t last = (pos_ + n - 1) / kSectorSize;
        sectors_.resize(static_cast<size_t>(last - first + 1) * kSectorSize);
        long got =
            iso9660_iso_seek_read(iso_.get(), sectors_.data(), static_cast<lsn_t>(lsn_ + first),
                                  static_cast<long>(last - first + 1));
        // A short read counts as a failure, and pos_ stays where it was.
        if (got != static_cast<long>(sectors_.size())) {
            record_critical_error(kSectorNotFound);
            return -1;
        }
        std::memcpy(buf, sectors_.data() + (pos_ - first * kSectorSize), n);
        pos_ += n;
        return static_cast<int64_t>(n);
    }
    int64_t write(const void*, size_t) override {
        record_critical_error(kWriteProtect);
        return -1;
    }
    // A position past the end is accepted; the next read there returns 0.
    bool seek(int64_t pos) override {
        if (pos < 0) return false;
        pos_ = static_cast<uint64_t>(pos);
        return true;
    }
    int64_t size() override { return size_; }
    bool close() override { return true; }

  private:
    // Shared with the volume, so the image stays open while a file on it is still in use.
    std::shared_ptr<iso9660_t> iso_;
    uint32_t lsn_, size_;
    uint64_t pos_ = 0;
    std::vector<char> sectors_;
};

// A plain ISO 9660 name ends in ";1" (its version), and one without an
// extension in a dot before it.
std::string without_version(std::string name) {
    // Only digits after the last semicolon count as a version: "README.;1" becomes "README", while
    // "A;B" stays whole.
    size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    return name;
}

// The DOS date and time of a local time as the library gives it, kept within
// what DOS dates hold (1980 to 2107).
DosStamp dos_stamp_of(const struct tm& t) {
    int year = t.tm_year + 1900;
    // Earlier years become 1 January 1980, midnight; later ones than 2107 become the last stamp
    // DOS can hold, 31 December 2107, 23:59:58.
    if (year < 1980) return {static_cast<uint16_t>(1 << 5 | 1), 0};
    if (year > 2107)
        return {static_cast<uint16_t>(127 << 9 | 12 << 5 | 31),
                static_cast<uint16_t>(23 << 11 | 59 << 5 | 29)};
    // Seconds are stored halved, and a leap second is cut to 59 so that it fits. 15 March 2024,
    // 13:45:30 gives the date 0x586F and the time 0x6DAF.
    return {static_cast<uint16_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday),
            static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | std::min(t.tm_sec, 59) / 2)};
}

// The components of a DOS path.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    // Empty components are dropped, so leading, doubled and trailing backslashes do not matter,
    // and an empty path gives no components, which means the root.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

IsoVolume::IsoVolume(std::shared_ptr<iso9660_t> iso, uint32_t image_sectors)
    : iso_(std::move(iso)), image_sectors_(image_sectors) {}

bool IsoVolume::inside_image(uint32_t lsn, uint32_t sectors) const {
    // Added in 64 bits, since a damaged lsn near the 32-bit limit would otherwise wrap round and
    // seem to fit.
    return uint64_t{lsn} + sectors <= image_sectors_;
}

// The caller sets out.iso_path first; lsn and bytes must describe that same directory, because the
// records are checked by extent but listed by path.
bool IsoVolume::read_directory(uint32_t lsn, uint32_t bytes, Directory& out) {
    // Rock Ridge entries are read from every record of an image without Joliet.
    bool system_use = iso9660_ifs_get_joliet_level(iso_.get()) == 0;
    if (!directory_records_sound(iso_.get(), lsn, bytes, image_sectors_, system_use)) {
        record_critical_error(kSectorNotFound);
        return false;
    }
    CdioList_t* list = iso9660_ifs_readdir(iso_.get(), out.iso_path.c_str());
    if (!list) {
        record_critical_error(kSectorNotFound);
        return false;
    }
    // Damage is only noted inside the loop, so that the list is freed before returning. One bad
    // extent makes the whole directory unreadable.
    bool damaged = false;
    for (CdioListNode_t* node = _cdio_list_begin(list); node; node = _cdio_list_node_next(node)) {
        auto* st = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
        if (std::strcmp(st->filename, ".") == 0) {
            out.lsn = st->lsn;
            continue;
        }
        if (std::strcmp(st->filename, "..") == 0) continue;
        IsoEntry e;
        e.is_directory = st->type == iso9660_stat_s::_STAT_DIR;
        e.lsn = st->lsn;
        e.sectors = st->secsize;
        e.bytes = st->size;
        // An empty file has no data to reach, so its lsn is not checked.
        if (st->size > 0 && !inside_image(e.lsn, e.sectors)) damaged = true;
        e.long_name =
            st->rr.b3_rock == yep ? std::string(st->filename) : without_version(st->filename);
        e.found.attrib = e.is_directory ? kAttrDirectory : kAttrReadOnly;
        e.found.size = e.is_directory ? 0 : st->size;
        DosStamp stamp = dos_stamp_of(st->tm);
        e.found.date = stamp.date;
        e.found.time = stamp.time;
        out.entries.push_back(std::move(e));
    }
    iso9660_filelist_free(list);
    if (damaged) {
        record_critical_error(kSectorNotFound);
        return false;
    }
    // DOS names, made from the long names the way host entries get theirs.
    std::vector<size_t> order(out.entries.size());
    // Sorting indices instead of entries keeps the image's order for listings, while the short
    // names are assigned in name order; dos[k] belongs to entry order[k].
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return out.entries[a].long_name < out.entries[b].long_name;
    });
    std::vector<std::string> sorted;
    for (size_t i : order) sorted.push_back(out.entries[i].long_name);
    std::vector<std::string> dos = assign_short_names(sorted);
    for (size_t k = 0; k < order.size(); ++k) {
        IsoEntry& e = out.entries[order[k]];
        std::strncpy(e.found.name, dos[k].c_str(), sizeof e.found.name - 1);
        if (e.long_name != e.found.name) e.found.long_name = e.long_name;
    }
    // Entries left without a short name cannot be addressed from DOS. They go last, as removing
    // them earlier would shift the indices in order.
    std::erase_if(out.entries, [](const IsoEntry& e) { return e.found.name[0] == '\0'; });
    return true;
}

const IsoVolume::Directory* IsoVolume::directory(std::string_view dos_dir) {
    std::vector<std::string> parts = components(dos_dir);
    std::string key;
    // The empty key is the root; "docs\sub" is cached under "\DOCS" and then "\DOCS\SUB". Map
    // nodes do not move, so parent and the returned pointer survive later insertions.
    auto found = directories_.find(key);
    if (found == directories_.end()) {
        Directory root;
        root.iso_path = "/";
        iso9660_stat_t* st = iso9660_ifs_stat(iso_.get(), "/");
        if (!st) {
            record_critical_error(kSectorNotFound);
            return nullptr;
        }
        uint32_t lsn = st->lsn, bytes = st->size;
        iso9660_stat_free(st);
        // A directory that fails to read is not cached, so the next request tries again and
        // records the error again.
        if (!read_directory(lsn, bytes, root)) return nullptr;
        found = directories_.emplace(key, std::move(root)).first;
    }
    for (const std::string& part : parts) {
        const Directory& parent = found->second;
        key += "\\" + upper_ascii(part);
        if (auto cached = directories_.find(key); cached != directories_.end()) {
            found = cached;
            continue;
        }
        auto child =
            std::find_if(parent.entries.begin(), parent.entries.end(), [&](const IsoEntry& e) {
                return e.is_directory && equal_ignoring_case(e.found.name, part);
            });
        // A missing component gives null without a critical error being recorded here, unlike
        // damage.
        if (child == parent.entries.end()) return nullptr;
        Directory dir;
        dir.ancestors = parent.ancestors;
        // With the root at sector 20 and a child at 30, an entry below that child pointing to 20
        // or 30 is refused.
        dir.ancestors.push_back(parent.lsn);
        // A directory that lies on its own path would lead the walk round for ever.
        if (std::find(dir.ancestors.begin(), dir.ancestors.end(), child->lsn) !=
            dir.ancestors.end()) {
            record_critical_error(kGeneralFailure);
            return nullptr;
        }
        // The library is given the long name, though the match was made on the short one.
        dir.iso_path = parent.iso_path + child->long_name + "/";
        if (!read_directory(child->lsn, child->bytes, dir)) return nullptr;
        found = directories_.emplace(key, std::move(dir)).first;
    }
    return &found->second;
}

bool IsoVolume::list(std::string_view dir, std::vector<FoundEntry>& out) {
    out.clear();
    const Directory* d = directory(dir);
    if (!d) return false;
    for (const IsoEntry& e : d->entries) out.push_back(e.found);
    return true;
}

std::unique_ptr<FileBackend> IsoVolume::open(std::string_view path, OpenMode mode) {
    if (mode != OpenMode::Read) {
        record_critical_error(kWriteProtect);
        return nullptr;
    }
    size_t slash = path.rfind('\\');
    // A path without a backslash names a file in the root.
    std::string_view dir = slash == std::string_view::npos ? "" : path.substr(0, slash);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const Directory* d = directory(dir);
    if (!d) return nullptr;
    for (const IsoEntry& e : d->entries)
        if (!e.is_directory && equal_ignoring_case(e.found.name, name))
            return std::make_unique<IsoFileBackend>(iso_, e.lsn, e.found.size);
    return nullptr;
}

bool IsoVolume::remove(std::string_view) {
    record_critical_error(kWriteProtect);
    return false;
}

bool IsoVolume::rename(std::string_view, std::string_view) {
    record_critical_error(kWriteProtect);
    return false;
}

bool IsoVolume::space(DiskSpace& out) {
    iso9660_pvd_t pvd;
    if (!iso9660_ifs_read_pvd(iso_.get(), &pvd)) {
        record_critical_error(kSectorNotFound);
        return false;
    }
    int sectors = iso9660_get_pvd_space_size(&pvd);
    // A negative sector count is taken as 0; the second argument says that no bytes are free.
    out = dos_disk_space(uint64_t(sectors > 0 ? sectors : 0) * kSectorSize, 0);
    return true;
}

bool IsoVolume::label(VolumeLabel& out) {
    char* id = nullptr;
    if (!iso9660_ifs_get_volume_id(iso_.get(), &id) || !id) return false;
    std::string text(id);
    // The library allocated the identifier for the caller, who frees it once it is copied.
    free(id);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return false;
    text = upper_ascii(text.substr(0, 11));
    text.resize(11, ' ');
    // Twelve bytes: the label, cut or padded to 11, and its closing NUL.
    std::memcpy(out.name, text.c_str(), 12);
    out.date = out.time = 0;
    iso9660_pvd_t pvd;
    struct tm created {};
    // Without a readable creation date the label keeps zero for date and time.
    if (iso9660_ifs_read_pvd(iso_.get(), &pvd) && iso9660_get_ltime(&pvd.creation_date, &created)) {
        DosStamp stamp = dos_stamp(timegm(&created));
        out.date = stamp.date;
        out.time = stamp.time;
    }
    return true;
}

bool IsoVolume::write_label(const char*) {
    record_critical_error(kWriteProtect);
    return false;
}

}  // namespace tv::platform
