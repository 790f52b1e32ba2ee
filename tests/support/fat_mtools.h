// Reading images with mtools, to check this program's reading against it.
#pragma once

#include <string>

namespace tv::test {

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
