// A tiny file system of its own (a tmpfs of a few KiB mounted on a temporary
// folder), for saves that run out of space.  Mounting needs root; without it
// mounted() is false and the caller skips.
#pragma once

#include <string>

#include "catalog_fixture.h"

namespace tv::test {

class SmallDisk {
  public:
    explicit SmallDisk(int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Makes the file system read-only (false when the system refuses).
    bool make_read_only();
    // Takes up every byte left with a file of this name.
    void fill(const std::string& name);
    // Names in the folder, sorted (to see that no temporary file was left).
    std::string listing() const;

  private:
    TempDir dir_;
    bool mounted_ = false;
};

}  // namespace tv::test
