// The FAT image reader inside this process: opening the 1.44 MB fixture afresh and
// walking its whole tree (label, free space, every directory; then also every
// file's bytes).  The program against `mdir -/ -a`, both as processes, is in
// bench_whole_process.
//
//   bench_fat_image [IMAGE [ROUNDS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/fat/fat_image.h"

namespace {

using Clock = std::chrono::steady_clock;
using tv::platform::FoundEntry;
using tv::platform::Volume;

// Lists a directory and everything below it; the number of entries seen.
size_t walk(Volume& v, const std::string& dir, bool read_files) {
    std::vector<FoundEntry> entries;
    if (!v.list(dir, entries)) return 0;
    size_t seen = entries.size();
    for (const FoundEntry& e : entries) {
        std::string path = dir.empty() ? e.name : dir + "\\" + e.name;
        if ((e.attrib & tv::platform::kAttrDirectory) != 0) {
            seen += walk(v, path, read_files);
        } else if (read_files) {
            auto file = v.open(path, tv::platform::OpenMode::Read);
            char buf[4096];
            while (file != nullptr && file->read(buf, sizeof buf) > 0) {
            }
        }
    }
    return seen;
}

// Seconds per round of indexing the image.
double index_image(const std::string& image, int rounds, bool read_files, size_t& seen) {
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::unique_ptr<Volume> v = tv::platform::open_fat_image(image);
        if (v == nullptr) return -1;
        tv::platform::VolumeLabel label;
        tv::platform::DiskSpace space;
        v->label(label);
        v->space(space);
        seen = walk(*v, "", read_files);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string image = argc > 1 ? argv[1] : TV_SOURCE_DIR "/tests/fixtures/images/disk144.img";
    int rounds = argc > 2 ? std::atoi(argv[2]) : 500;
    if (rounds < 1) rounds = 1;

    size_t seen = 0;
    double listing = index_image(image, rounds, false, seen);
    double reading = index_image(image, rounds, true, seen);
    if (listing < 0 || reading < 0) {
        std::fprintf(stderr, "%s: not a readable FAT image\n", image.c_str());
        return 1;
    }
    std::printf("image            %s (%zu entries)\n", image.c_str(), seen);
    std::printf("walk             %10.1f us per round (%d rounds)\n", listing * 1e6, rounds);
    std::printf("walk + read all  %10.1f us per round\n", reading * 1e6);
    return 0;
}
