// The drive table: letters mapped to host directories, disk images and changers.
#include "platform/drives.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "platform/host_path.h"
#include "platform/host_volume.h"
#include "platform/iso/iso_image.h"

namespace tv::platform {
namespace {

// What identifies the media in a drive: a different file, or the same file
// rewritten, is another disk.
struct MediaId {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {
    }, ctime{};

    // An image rewritten with its old mtime put back still differs in ctime, and another file
    // system mounted on the same directory differs in dev.
    bool operator==(const MediaId& o) const {
        return path == o.path && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// A changer's place is kept as a name, not an index: while handed_out is empty and emptied is
// false, no disk has been asked for and the drive holds the first match. volume belongs to the
// media described in media, and is null when nothing is open.
struct Drive {
    std::string mapping;     // as given; empty when unmapped
    std::string handed_out;  // changer: the image next_disk() gave last
    bool emptied = false;    // changer: next_disk() went past the last image
    // changer: what handed_out and emptied were before previous_disk()
    bool lent = false;
    std::string lent_handed_out;
    bool lent_emptied = false;
    std::unique_ptr<Volume> volume;
    MediaId media;
};

std::array<Drive, 26> drives;

Drive* drive_for(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return nullptr;
    return &drives[static_cast<size_t>(letter - 'A')];
}

bool is_pattern(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}

// The images a changer pattern matches, in bytewise order.  Only * and ? are
// wildcards: brackets and backslashes in the path are taken literally.
std::vector<std::string> changer_images(const std::string& pattern) {
    std::string escaped;
    for (char c : expand_home(pattern)) {
        // glob() would read these two as syntax; a lone closing bracket is already literal. So
        // /d/a[1]*.img becomes /d/a\[1]*.img and still finds a[1]x.img.
        if (c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    glob_t g{};
    std::vector<std::string> images;
    if (glob(escaped.c_str(), 0, nullptr, &g) == 0)
        for (size_t i = 0; i < g.gl_pathc; ++i) images.emplace_back(g.gl_pathv[i]);
    globfree(&g);
    // glob() sorts by the locale's collation, while next_disk() and previous_disk() do binary
    // searches with bytewise comparisons and need the list in that order.
    std::sort(images.begin(), images.end());
    return images;
}

// The host path of the media in the drive, or empty when the drive is empty.
std::string media_path(const Drive& d) {
    if (!is_pattern(d.mapping)) return expand_home(d.mapping);
    // Tested before handed_out, which keeps its name when the drive runs empty.
    if (d.emptied) return {};
    if (!d.handed_out.empty()) return d.handed_out;
    std::vector<std::string> images = changer_images(d.mapping);
    return images.empty() ? std::string() : images.front();
}

MediaId media_id(const std::string& path, const struct stat& st) {
    MediaId id;
    id.path = path;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    if (!S_ISDIR(st.st_mode)) {  // a directory's own times change with every file in it
        id.size = st.st_size;
        id.mtime = st.st_mtim;
        id.ctime = st.st_ctim;
    }
    return id;
}

}  // namespace

// The whole Drive is replaced, so mapping a letter again drops its open volume and forgets how far
// a changer had got.
void map_drive(char letter, std::string_view path) {
    Drive* d = drive_for(letter);
    if (!d) return;
    *d = Drive{};
    d->mapping = std::string(path);
}

bool map_drive_option(std::string_view option) {
    // At least one character must follow the '=', so "A=" is refused and an option cannot unmap a
    // letter.
    if (option.size() < 3 || option[1] != '=' || !drive_for(option[0])) return false;
    map_drive(option[0], option.substr(2));
    return true;
}

void map_drives_from_environment() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Letters mapped earlier are skipped, so the options have to be applied before this call
        // if they are to win.
        if (drive_mapped(letter)) continue;
        std::string name = std::string("TVLDRIVE_") + letter;
        if (const char* value = std::getenv(name.c_str()); value && *value)
            map_drive(letter, value);
    }
}

void unmap_all_drives() {
    for (Drive& d : drives) d = Drive{};
}

bool drive_mapped(char letter) {
    Drive* d = drive_for(letter);
    return d && !d->mapping.empty();
}

std::string drive_mapping(char letter) {
    Drive* d = drive_for(letter);
    return d ? d->mapping : std::string();
}

bool is_changer(char letter) {
    return drive_mapped(letter) && is_pattern(drive_mapping(letter));
}

std::string next_disk(char letter) {
    if (!is_changer(letter)) return {};
    Drive& d = *drive_for(letter);
    std::vector<std::string> images = changer_images(d.mapping);
    // With a, b and c matching, the first call gives a; later calls give the first name after
    // handed_out, even if that file is gone by now. Past c, handed_out stays c, so a d added
    // afterwards is found by the next call.
    auto next = d.handed_out.empty() ? images.begin()
                                     : std::upper_bound(images.begin(), images.end(), d.handed_out);
    if (next == images.end()) {
        d.emptied = true;
        d.volume.reset();
        return {};
    }
    // The volume is not dropped here: drive_volume() sees the changed path and opens the new
    // image.
    d.handed_out = *next;
    d.emptied = false;
    return d.handed_out;
}

void restart_changers() {
    for (Drive& d : drives) {
        // An unmapped letter has an empty mapping and is skipped like a plain folder or image.
        if (!is_pattern(d.mapping)) continue;
        d.handed_out.clear();
        d.emptied = d.lent = d.lent_emptied = false;
        d.lent_handed_out.clear();
        d.volume.reset();
    }
}

std::string previous_disk(char letter) {
    if (!is_changer(letter)) return {};
    Drive& d = *drive_for(letter);
    const std::string in_drive = media_path(d);
    // Only the first of several calls saves the state, so put_back_disk() returns to the disk that
    // was in before all of them.
    if (!d.lent) {
        d.lent = true;
        d.lent_handed_out = d.handed_out;
        d.lent_emptied = d.emptied;
    }
    std::vector<std::string> images = changer_images(d.mapping);
    // lower_bound finds the disk in the drive, or the place its name would take if the file is
    // gone, so the element before it is the previous image: from b in a, b, c that is a. From a
    // there is none, and the drive is left empty.
    auto at =
        in_drive.empty() ? images.end() : std::lower_bound(images.begin(), images.end(), in_drive);
    if (in_drive.empty() || at == images.begin()) {
        d.emptied = true;
        return {};
    }
    d.handed_out = *std::prev(at);
    d.emptied = false;
    return d.handed_out;
}

std::string put_back_disk(char letter) {
    if (!is_changer(letter)) return {};
    Drive& d = *drive_for(letter);
    if (!d.lent) return {};
    d.handed_out = d.lent_handed_out;
    d.emptied = d.lent_emptied;
    d.lent = false;
    return media_path(d);
}

std::string media_in_drive(char letter) {
    Drive* d = drive_for(letter);
    return d && !d->mapping.empty() ? media_path(*d) : std::string();
}

bool media_is_folder(char letter) {
    std::string path = media_in_drive(letter);
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int changer_image_count(char letter) {
    return is_changer(letter) ? static_cast<int>(changer_images(drive_mapping(letter)).size()) : 0;
}

bool changer_matches_nothing(char letter) {
    return is_changer(letter) && changer_images(drive_mapping(letter)).empty();
}

Volume* drive_volume(char letter) {
    Drive* d = drive_for(letter);
    if (!d || d->mapping.empty()) return nullptr;
    std::string path = media_path(*d);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        // Without a volume, media that comes back is opened anew even if it is the same file.
        d->volume.reset();
        record_critical_error(kDriveNotReady);
        return nullptr;
    }
    MediaId id = media_id(path, st);
    if (d->volume && d->media == id) return d->volume.get();
    // The old volume goes first: if opening fails, the drive has none, not the previous disk's.
    d->volume.reset();
    if (S_ISDIR(st.st_mode))
        d->volume = std::make_unique<HostVolume>(path);
    else if (is_iso9660_image(path))
        d->volume = open_iso_image(path);
    else
        d->volume = open_fat_image(path);
    // An unreadable image is a disk DOS cannot read; the image reader usually
    // names the reason itself.
    if (!d->volume && critical_error_code() == 0) record_critical_error(kUnknownMedia);
    // Stored after a failed opening too; the null volume alone makes the next call try again.
    d->media = id;
    return d->volume.get();
}

}  // namespace tv::platform
