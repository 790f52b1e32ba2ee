// Files held in memory, for feeding archive readers damaged or hand-made bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file.h"

namespace tv::test {

// A File over a copy of bytes.  Each backend read hands over at most chunk bytes,
// so that readers meet short reads in awkward places; seeks beyond the end
// succeed (as on a disk file) and reads there find nothing.
std::unique_ptr<platform::File> archive_memory_file(std::vector<uint8_t> bytes,
                                                    size_t chunk = SIZE_MAX,
                                                    size_t buffer_size = 2048);

}  // namespace tv::test
