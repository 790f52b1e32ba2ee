// The disk image readers (FAT, and ISO 9660 by its descriptor) on any bytes: the
// image as drive A, its label and space, every directory searched and every file
// read to its end.
#include <string>

#include "fuzz_world.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/file.h"

namespace {

void walk(const std::string& dir, int depth) {
    using namespace tv::platform;
    if (depth > 8) return;
    DirSearch search;
    FoundEntry e;
    std::vector<std::string> subdirs;
    for (bool more = search.first(dir + "*.*", kAttrHidden | kAttrSystem | kAttrDirectory, e); more;
         more = search.next(e)) {
        std::string name = e.name;
        if (name == "." || name == "..") continue;
        if (e.attrib & kAttrDirectory) {
            subdirs.push_back(dir + name + "\\");
        } else if (auto f = open_file(dir + name, OpenMode::Read)) {
            char buf[4096];
            while (f->read(buf, sizeof buf) == sizeof buf) {
            }
        }
    }
    for (const std::string& sub : subdirs) walk(sub, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    platform::map_drive('A', fuzz::input_file("FUZZ.IMG", data, size));
    platform::VolumeLabel label;
    platform::read_volume_label(1, label);
    platform::DiskSpace space;
    platform::disk_space(1, space);
    walk("A:\\", 0);
    platform::unmap_all_drives();
    return 0;
}
