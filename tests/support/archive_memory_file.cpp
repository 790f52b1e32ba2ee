/*
 * Serves a byte vector through the file backend interface, so a File can be read without a disk.
 * The backend owns the bytes and the File owns the backend.
 */
#include "archive_memory_file.h"

#include <algorithm>
#include <cstring>

namespace tv::test {
namespace {

class MemoryBackend : public platform::FileBackend {
  public:
    MemoryBackend(std::vector<uint8_t> bytes, size_t chunk)
        : bytes_(std::move(bytes)), chunk_(std::max<size_t>(chunk, 1)) {}
    int64_t read(void* buf, size_t n) override {
        // Also covers a position set beyond the end, where the subtraction below would wrap around
        // to a huge size.
        if (pos_ >= bytes_.size()) return 0;
        size_t take = std::min({n, chunk_, bytes_.size() - pos_});
        std::memcpy(buf, bytes_.data() + pos_, take);
        pos_ += take;
        return static_cast<int64_t>(take);
    }
    int64_t write(const void*, size_t) override { return -1; }
    bool seek(int64_t pos) override {
        if (pos < 0) return false;
        pos_ = static_cast<size_t>(pos);
        return true;
    }
    int64_t size() override { return static_cast<int64_t>(bytes_.size()); }
    bool close() override { return true; }

  private:
    std::vector<uint8_t> bytes_;
    size_t chunk_;
    size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<platform::File> archive_memory_file(std::vector<uint8_t> bytes, size_t chunk,
                                                    size_t buffer_size) {
    return std::make_unique<platform::File>(
        std::make_unique<MemoryBackend>(std::move(bytes), chunk), buffer_size);
}

}  // namespace tv::test
