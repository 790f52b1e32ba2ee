/*
 * Presents a file in a FAT image as a flat, read-only byte stream. open_fat_file resolves the
 * whole cluster chain first, so the reader turns a position into a disk offset by indexing a
 * vector and can seek without following the FAT again.
 */
#include "platform/fat/fat_file_reader.h"

#include <algorithm>
#include <vector>

#include "platform/fat/fat_table.h"

namespace tv::platform {
namespace {

class FatFileReader final : public FileBackend {
  public:
    FatFileReader(std::shared_ptr<FatFs> fs, uint32_t size, std::vector<uint32_t> clusters)
        : fs_(std::move(fs)), size_(size), clusters_(std::move(clusters)) {}

    int64_t read(void* buf, size_t n) override {
        auto* out = static_cast<uint8_t*>(buf);
        const uint64_t cluster_bytes = fs_->layout.cluster_bytes();
        size_t done = 0;
        while (done < n && pos_ < size_) {
            uint64_t index = pos_ / cluster_bytes;
            uint64_t within = pos_ % cluster_bytes;
            // The piece ends at the request, the cluster or the file, whichever comes first. With
            // 1024-byte clusters and a 2500-byte file, 2000 bytes asked at 1000 come as 24, 1024
            // and 452.
            size_t take = static_cast<size_t>(
                std::min<uint64_t>({n - done, cluster_bytes - within, size_ - pos_}));
            uint64_t at = fs_->layout.cluster_offset(clusters_[index]) + within;
            if (!fs_->disk.read(at, out + done, take)) {
                // Bytes already copied are reported first; pos_ stays at the failed piece, so the
                // next read tries it again.
                return done > 0 ? static_cast<int64_t>(done) : -1;
            }
            done += take;
            pos_ += take;
        }
        return static_cast<int64_t>(done);
    }

    // Files in images are never written.
    int64_t write(const void*, size_t) override { return -1; }

    // A position past the end is accepted; read then returns 0.
    bool seek(int64_t pos) override {
        if (pos < 0) return false;
        pos_ = static_cast<uint64_t>(pos);
        return true;
    }

    int64_t size() override { return size_; }
    bool close() override { return true; }

  private:
    std::shared_ptr<FatFs> fs_;
    uint64_t size_;
    std::vector<uint32_t> clusters_;
    uint64_t pos_ = 0;
};

}  // namespace

std::unique_ptr<FileBackend> open_fat_file(std::shared_ptr<FatFs> fs, const DirEntry& entry) {
    uint64_t cluster_bytes = fs->layout.cluster_bytes();
    // Rounded up: 2500 bytes in 1024-byte clusters need 3. An empty file needs none, and its first
    // cluster is then not looked at.
    uint64_t needed = (uint64_t{entry.size} + cluster_bytes - 1) / cluster_bytes;
    std::vector<uint32_t> clusters;
    if (!file_clusters(*fs, entry.first_cluster, needed, clusters)) return nullptr;
    return std::make_unique<FatFileReader>(std::move(fs), entry.size, std::move(clusters));
}

}  // namespace tv::platform
