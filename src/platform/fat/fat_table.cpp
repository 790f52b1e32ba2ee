#include "platform/fat/fat_table.h"

#include <algorithm>

#include "platform/critical_error.h"
#include "platform/fat/fat_bytes.h"

namespace tv::platform {
namespace {

// FAT entries: 12 bits (two entries in three bytes, the even one in the low bits),
// 16 bits, or 28 bits stored in 32.
//
//   FAT12 entry n: bytes at n + n/2;  n even: bits 0-11 of the word, n odd: bits 4-15
//   FAT16 entry n: the word at 2n
//   FAT32 entry n: the low 28 bits of the double word at 4n
constexpr uint32_t kFat32Mask = 0x0FFFFFFF;

// The first value that marks the end of a chain (the values below down to the
// bad-cluster mark are bad or reserved).
uint32_t end_mark(FatType type) {
    switch (type) {
        case FatType::Fat12:
            return 0xFF8;
        case FatType::Fat16:
            return 0xFFF8;
        case FatType::Fat32:
            return 0x0FFFFFF8;
    }
    return 0x0FFFFFF8;
}

// Where entry n lies in the FAT, and the bytes read to decode it.
uint64_t entry_offset(FatType type, uint32_t n) {
    switch (type) {
        case FatType::Fat12:
            return uint64_t{n} + n / 2;
        case FatType::Fat16:
            return uint64_t{n} * 2;
        case FatType::Fat32:
            return uint64_t{n} * 4;
    }
    return uint64_t{n} * 4;
}

size_t entry_bytes(FatType type) {
    return type == FatType::Fat32 ? 4 : 2;
}

// Entry n from the entry_bytes() bytes at b.
uint32_t entry_value(FatType type, const uint8_t* b, uint32_t n) {
    switch (type) {
        case FatType::Fat12: {
            uint16_t word = le16(b);
            return (n & 1) != 0 ? word >> 4 : word & 0x0FFF;
        }
        case FatType::Fat16:
            return le16(b);
        case FatType::Fat32:
            return le32(b) & kFat32Mask;
    }
    return 0;
}

}  // namespace

bool fat_entry(FatFs& fs, uint32_t cluster, uint32_t& value) {
    const FatLayout& l = fs.layout;
    uint8_t b[4] = {};
    if (!fs.disk.read(l.fat_offset() + entry_offset(l.type, cluster), b, entry_bytes(l.type)))
        return false;
    value = entry_value(l.type, b, cluster);
    return true;
}

bool count_free_clusters(FatFs& fs, uint32_t& free) {
    const FatLayout& l = fs.layout;
    // The FAT is read a run of entries at a time, not one read per entry: a floppy's
    // count is then one read instead of some three thousand.
    constexpr uint32_t kRun = 16384;
    std::vector<uint8_t> bytes;
    uint32_t count = 0;
    for (uint32_t first = 2; first <= l.max_cluster(); first += kRun) {
        uint32_t last = std::min(l.max_cluster(), first + (kRun - 1));
        uint64_t start = entry_offset(l.type, first);
        bytes.resize(static_cast<size_t>(entry_offset(l.type, last) + entry_bytes(l.type) - start));
        if (!fs.disk.read(l.fat_offset() + start, bytes.data(), bytes.size())) return false;
        for (uint32_t c = first; c <= last; ++c)
            if (entry_value(l.type, bytes.data() + (entry_offset(l.type, c) - start), c) == 0)
                ++count;
    }
    free = count;
    return true;
}

ClusterChain::Step ClusterChain::next(uint32_t& cluster) {
    if (failed_) return Step::Error;
    if (ended_) return Step::End;
    if (started_) {
        uint32_t value;
        if (!fat_entry(fs_, next_, value)) {
            failed_ = true;
            return Step::Error;
        }
        if (value >= end_mark(fs_.layout.type)) {
            ended_ = true;
            return Step::End;
        }
        next_ = value;
    }
    if (next_ < 2 || next_ > fs_.layout.max_cluster()) {
        record_critical_error(kSectorNotFound);
        failed_ = true;
        return Step::Error;
    }
    if (started_ && next_ == saved_) {
        record_critical_error(kGeneralFailure);
        failed_ = true;
        return Step::Error;
    }
    if (!started_ || ++steps_ == power_) {
        saved_ = next_;
        if (started_) power_ *= 2;
        steps_ = 0;
    }
    started_ = true;
    cluster = next_;
    return Step::Cluster;
}

bool file_clusters(FatFs& fs, uint32_t first, uint64_t count, std::vector<uint32_t>& out) {
    out.clear();
    if (count == 0) return true;
    // No chain is longer than the volume has clusters; a bigger count is a size that
    // the volume cannot hold.
    if (count > fs.layout.cluster_count) {
        record_critical_error(kGeneralFailure);
        return false;
    }
    out.reserve(static_cast<size_t>(count));
    ClusterChain chain(fs, first);
    while (out.size() < count) {
        uint32_t cluster;
        switch (chain.next(cluster)) {
            case ClusterChain::Step::Cluster:
                out.push_back(cluster);
                break;
            case ClusterChain::Step::End:
                record_critical_error(kGeneralFailure);
                return false;
            case ClusterChain::Step::Error:
                return false;
        }
    }
    std::vector<uint32_t> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        record_critical_error(kGeneralFailure);
        return false;
    }
    return true;
}

}  // namespace tv::platform
