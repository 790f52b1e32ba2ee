/*
 * Serves byte ranges of an image file out of cached blocks and passes writes on to the file. open
 * fixes the size and block size that later range checks and block arithmetic rest on, so it has to
 * succeed first. read cuts a request at block edges and takes each piece from block, which fills a
 * miss through read_fully. write uses a descriptor of its own and empties the cache that read
 * draws on.
 */
#include "platform/fat/fat_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/critical_error.h"

namespace tv::platform {
namespace {

// Reads exactly n bytes at offset unless the file ends first; the count read, or -1.
int64_t read_fully(int fd, uint64_t offset, uint8_t* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // End of file: the short count tells block that the file has shrunk since open.
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<int64_t>(got);
}

}  // namespace

FatDisk::~FatDisk() {
    if (fd_ >= 0) ::close(fd_);
}

bool FatDisk::open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        record_critical_error(kDriveNotReady);
        return false;
    }
    path_ = path;
    size_ = static_cast<uint64_t>(st.st_size);
    // A 1,474,560-byte floppy gets 360 blocks of 4 KB. An image of up to 4 MB has at most 1024 of
    // them, so it fits the cache whole.
    block_size_ = size_ <= kSmallImage ? kSmallBlock : kLargeBlock;
    fd_ = fd;
    return true;
}

const std::vector<uint8_t>* FatDisk::block(uint64_t index) {
    auto found = blocks_.find(index);
    if (found != blocks_.end()) return &found->second;
    // This invalidates pointers returned earlier, so a caller must finish with one block before
    // asking for the next, as read does.
    if (blocks_.size() >= kMaxCachedBlocks) blocks_.clear();
    uint64_t start = index * block_size_;
    // The last block may be short: a 10,000-byte image in 4096-byte blocks ends in one of 1808
    // bytes. The index must lie inside the image, or the subtraction wraps.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(block_size_, size_ - start)));
    int64_t got = read_fully(fd_, start, bytes.data(), bytes.size());
    if (got != static_cast<int64_t>(bytes.size())) return nullptr;
    return &blocks_.emplace(index, std::move(bytes)).first->second;
}

bool FatDisk::read(uint64_t offset, void* out, size_t n) {
    // Compared by subtraction, since offset + n could wrap round and pass.
    if (offset > size_ || n > size_ - offset) {
        record_critical_error(kSectorNotFound);
        return false;
    }
    auto* dest = static_cast<uint8_t*>(out);
    while (n > 0) {
        const std::vector<uint8_t>* bytes = block(offset / block_size_);
        if (bytes == nullptr) {
            record_critical_error(kReadFault);
            return false;
        }
        size_t within = static_cast<size_t>(offset % block_size_);
        size_t take = std::min(n, bytes->size() - within);
        std::memcpy(dest, bytes->data() + within, take);
        dest += take;
        offset += take;
        n -= take;
    }
    return true;
}

FatDisk::WriteResult FatDisk::write(uint64_t offset, const void* data, size_t n) {
    if (offset > size_ || n > size_ - offset) return WriteResult::Failed;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) return WriteResult::Failed;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return WriteResult::Protected;
    int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return refused ? WriteResult::Protected : WriteResult::Failed;
    }
    const auto* src = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::pwrite(fd, src + done, n - done, static_cast<off_t>(offset + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    // close can report a write error that pwrite did not, so its result counts too.
    bool closed = ::close(fd) == 0;
    if (done != n || !closed) {
        blocks_.clear();  // the file may now hold part of the write
        return WriteResult::Failed;
    }
    blocks_.clear();
    return WriteResult::Ok;
}

}  // namespace tv::platform
