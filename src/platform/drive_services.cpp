// The DOS drive services: free space, volume labels and the current directory,
// for mapped drives and for the host's current directory (drive 0).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/host_space.h"
#include "platform/mount_label.h"

namespace tv::platform {
namespace {

// Drive numbers count from 1 here: 1 is A, 3 is C. The callers keep drive within 1-26.
char letter_of(int drive) {
    return static_cast<char>('A' + drive - 1);
}

// The volume of drive 1-26, or null (unmapped, or not ready and recorded).
Volume* volume_of(int drive) {
    if (drive < 1 || drive > 26) return nullptr;
    return drive_volume(letter_of(drive));
}

}  // namespace

SpaceAnswer disk_space(int drive, DiskSpace& out) {
    if (drive == 0) {
        if (host_disk_space(".", out)) return SpaceAnswer::Ok;
        record_critical_error(kGeneralFailure);
        return SpaceAnswer::Failed;
    }
    // Settled before volume_of() is asked, since its null stands both for an unmapped letter and
    // for a mapped drive whose media cannot be opened.
    if (drive < 1 || drive > 26 || !drive_mapped(letter_of(drive)))
        return SpaceAnswer::InvalidDrive;
    Volume* volume = volume_of(drive);
    if (!volume) return SpaceAnswer::Failed;
    if (volume->space(out)) return SpaceAnswer::Ok;
    // A reason already recorded is kept; the general failure is only the fallback.
    if (critical_error_code() == 0) record_critical_error(kGeneralFailure);
    return SpaceAnswer::Failed;
}

bool read_volume_label(int drive, VolumeLabel& out) {
    out = VolumeLabel{};
    if (drive == 0) return mount_label(".", MountMatch::Containing, out);
    Volume* volume = volume_of(drive);
    return volume && volume->label(out);
}

// Drive 0 has no Volume behind it, so writing a label there gives false.
bool create_volume_label(int drive, const char* name11) {
    Volume* volume = drive == 0 ? nullptr : volume_of(drive);
    return volume && name11 && volume->write_label(name11);
}

bool rename_volume_label(int drive, const char* old11, const char* new11) {
    Volume* volume = drive == 0 ? nullptr : volume_of(drive);
    VolumeLabel present;
    if (!volume || !old11 || !new11 || !volume->label(present)) return false;
    // All 11 bytes must match, padding and letter case included; old11 needs no terminator.
    if (std::memcmp(present.name, old11, 11) != 0) return false;
    return volume->write_label(new11);
}

bool current_directory(std::string& out) {
    std::vector<char> buf(256);
    // getcwd() reports a buffer that is too short with ERANGE, and the buffer then doubles from
    // 256 bytes up to 2 MiB at most. On failure out is left untouched.
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return false;
        buf.resize(buf.size() * 2);
    }
    out = buf.data();
    return true;
}

}  // namespace tv::platform
