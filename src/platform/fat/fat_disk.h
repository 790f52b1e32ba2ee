// The bytes of a disk image file.  An image up to kWholeImageLimit bytes (every
// floppy) is read into memory with one read when it is opened; a bigger one is read
// in blocks as they are needed, and the blocks stay cached, since a tree walk reads
// the same FAT and directory sectors again and again.  Writes go straight through to
// the file (and the cached copy); the file is opened for writing only for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tv::platform {

class FatDisk {
  public:
    static constexpr uint64_t kWholeImageLimit = 4 * 1024 * 1024;

    FatDisk() = default;
    ~FatDisk();
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    // false when the file cannot be opened or is not a regular file ("Drive not
    // ready" recorded: no disk to read) or a small image cannot be read ("Read fault").
    bool open(const std::string& path);
    uint64_t size() const { return size_; }

    // Copies n bytes from offset.  false when they lie past the end of the image
    // ("Sector not found" recorded) or the host read fails ("Read fault").
    bool read(uint64_t offset, void* out, size_t n);

    enum class WriteResult { Ok, Protected, Failed };
    // Writes n bytes at offset, within the image.  Protected when the file is
    // read-only: no write bit at all counts as the write-protect tab even for the
    // superuser, and so does a file that cannot be opened for writing.
    WriteResult write(uint64_t offset, const void* data, size_t n);

  private:
    static constexpr uint64_t kBlockSize = 64 * 1024;
    static constexpr size_t kMaxCachedBlocks = 512;

    const std::vector<uint8_t>* block(uint64_t index);

    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
    bool whole_loaded_ = false;
    std::unique_ptr<uint8_t[]> whole_;  // left uninitialised: the read fills it
    std::unordered_map<uint64_t, std::vector<uint8_t>> blocks_;
};

}  // namespace tv::platform
