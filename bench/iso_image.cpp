// Listing a CD image of 20,000 files (100 directories of 200) through the ISO
// 9660 drive, against `isoinfo -l -R` listing the same image.  The image is made
// with xorriso in a temporary folder.
//
//   bench_iso_image [ROUNDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/iso/iso_image.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Builds a directory tree, has xorriso pack it into an image, then times the reader and isoinfo on
// that image in alternate turns, keeping the fastest of each. Our time covers opening the image as
// well as the recursive walk, since every round opens it afresh. The walk counts directories as
// well as files and goes down into each directory by its path, while a directory that cannot be
// listed adds 0.
size_t walk(tv::platform::Volume& v, const std::string& dir) {
    std::vector<tv::platform::FoundEntry> entries;
    if (!v.list(dir, entries)) return 0;
    size_t seen = entries.size();
    // The root is the empty string, so its entries get no leading separator; deeper paths are
    // joined with a backslash, as in "A\\B".
    for (const auto& e : entries)
        if (e.attrib & tv::platform::kAttrDirectory)
            seen += walk(v, dir.empty() ? e.name : dir + "\\" + e.name);
    return seen;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    // The process id in the name keeps the folders of simultaneous runs apart.
    fs::path dir = fs::temp_directory_path() / ("tv-bench-iso-" + std::to_string(getpid()));
    fs::create_directories(dir / "tree");
    for (int d = 0; d < 100; ++d) {
        fs::path sub = dir / "tree" / ("directory number " + std::to_string(d));
        fs::create_directories(sub);
        for (int f = 0; f < 200; ++f)
            std::ofstream(sub / ("a file with a long name " + std::to_string(f) + ".text")) << f;
    }
    std::string image = (dir / "shelf.iso").string();
    std::string make = "xorriso -as mkisofs -quiet -no-pad -J -R -o '" + image + "' '" +
                       (dir / "tree").string() + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "xorriso failed (apt-get install xorriso)\n");
        return 1;
    }
    double ours = 1e9, theirs = 1e9;
    size_t seen = 0;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        auto volume = tv::platform::open_iso_image(image);
        // The tree built above has 100 directories and 100 * 200 files, 20100 entries in all; an
        // image that does not open counts as 0.
        seen = volume ? walk(*volume, "") : 0;
        ours = std::min(ours, seconds_since(start));
        start = Clock::now();
        // This time includes starting the shell and isoinfo, which our side, running in this
        // process, does not pay.
        std::string list = "isoinfo -l -R -i '" + image + "' >/dev/null";
        if (std::system(list.c_str()) != 0) std::fprintf(stderr, "isoinfo failed\n");
        theirs = std::min(theirs, seconds_since(start));
    }
    std::printf("ISO image of %zu entries: tallyvol %.1f ms, isoinfo -l %.1f ms, ratio %.2f\n",
                seen, ours * 1000, theirs * 1000, ours / theirs);
    fs::remove_all(dir);
    return 0;
}
