// Builds the answers of the directory scans on the program's heap: a name list
// (names ended by NUL, the list by an empty name) or the two-byte files marker.
#pragma once

#include <cstddef>

#include "indexing/heap_block.h"

namespace tv {

class NameListBuilder {
  public:
    // The empty answer: two NUL bytes.  False when memory ran out.
    bool start();
    // Appends a name and its NUL.  False when memory ran out.
    bool append(const char* name);
    // The files answer: "F" once a file was accepted.
    void mark_files_found();
    // The name list, shrunk to its names and the closing NUL; null when memory ran out.
    HeapBlock finish_list();
    // The files marker block.
    HeapBlock finish_marker() { return std::move(block_); }

  private:
    HeapBlock block_;
    size_t used_ = 0;  // bytes of the names and their NULs
    size_t capacity_ = 0;
};

}  // namespace tv
