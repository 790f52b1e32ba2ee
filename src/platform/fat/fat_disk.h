// The bytes of a disk image file, read in blocks as they are needed; the blocks
// stay cached, since a tree walk reads the same FAT and directory sectors again and
// again.  Blocks are small for a small image (every floppy): a walk reads its boot
// sector, FAT and directories, a few dozen sectors, not the whole disk, and an
// indexing run opens the image more than once.  Writes go straight through to the
// file (the cache is dropped); the file is opened for writing only for them.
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
    FatDisk() = default;
    ~FatDisk();
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    // false when the file cannot be opened or is not a regular file ("Drive not
    // ready" recorded: no disk to read).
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
    static constexpr uint64_t kSmallImage = 4 * 1024 * 1024;
    static constexpr uint64_t kSmallBlock = 4 * 1024, kLargeBlock = 64 * 1024;
    static constexpr size_t kMaxCachedBlocks = 1024;

    const std::vector<uint8_t>* block(uint64_t index);

    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t block_size_ = kLargeBlock;
    std::unordered_map<uint64_t, std::vector<uint8_t>> blocks_;
};

}  // namespace tv::platform
