// Reading images with mtools, to check this program's reading against it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tv::test {

// One entry of an mdir listing.
struct MdirEntry {
    std::string name;     // "NAME.EXT", upper case
    std::string display;  // the name mtools shows elsewhere: the long name if any
    bool directory = false;
    uint32_t size = 0;
    uint16_t date = 0;
    int hour = 0, minute = 0;
};

// What `mdir -a -/` lists for an image.
struct MdirListing {
    std::string label;  // blank when the disk has none
    std::map<std::string, std::vector<MdirEntry>> dirs;
    uint64_t bytes_free = 0;
};

// Reads the output of `mdir -a -/` (directories by DOS path, "" the root).
MdirListing parse_mdir(const std::string& text);

// mtools shows names in UTF-8, translated from code page 850: a DOS name as
// mtools shows it.
std::string from_cp850(const std::string& s);

// mdir, mattrib, mcopy, mformat and mlabel are all installed.
bool have_mtools();

// Runs an mtools command on an image ("mdir", image, "-a ::") and answers what it
// printed; a failing command fails the test.
std::string run_mtools(const std::string& command, const std::string& image,
                       const std::string& args);

// Walks `image` with open_fat_image() and `mtools_image` with mtools (the same
// image, IMAGE@@OFFSET for a partition, or the same disk with a parameter block),
// and expects the same tree: names, sizes, dates, times, attributes, file bytes,
// label and free space.
void fat_cross_check(const std::string& image, const std::string& mtools_image);

}  // namespace tv::test
