// Large, repeatable sets of host directory names for checking DOS short names:
// long names that share their first letters by the thousand, names that differ
// only in case or extension, real short names that look like generated ones, and
// pseudo-random names over a small alphabet so that bases collide often.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::test {

// Directories of host names, each sorted bytewise and free of repeats; 100,000
// names in all.
std::vector<std::vector<std::string>> generated_directories();

// A digest of DOS names, directory by directory, to compare whole sets.
uint64_t names_digest(const std::vector<std::vector<std::string>>& directories);

}  // namespace tv::test
