#include "platform/fat/fat_directory.h"

#include <cstring>

#include "platform/fat/fat_table.h"

namespace tv::platform {
namespace {

// Appends the slots of one stretch of directory bytes; true when it held the End slot.
bool add_slots(const uint8_t* bytes, uint64_t count, uint64_t offset, std::vector<DirSlot>& out) {
    for (uint64_t i = 0; i < count; ++i) {
        DirSlot slot;
        slot.offset = offset + i * kDirEntryBytes;
        std::memcpy(slot.raw, bytes + i * kDirEntryBytes, kDirEntryBytes);
        out.push_back(slot);
        if (slot_kind(slot.raw) == SlotKind::End) return true;
    }
    return false;
}

}  // namespace

bool read_directory(FatFs& fs, uint32_t first_cluster, std::vector<DirSlot>& out) {
    const FatLayout& l = fs.layout;
    out.clear();
    uint32_t first = first_cluster == 0 ? l.root_marker() : first_cluster;
    // The bytes go through one buffer of the volume's, kept from call to call: a
    // walk reads directories by the hundred.
    std::vector<uint8_t>& bytes = fs.directory_bytes;
    if (first == 0) {
        const size_t n = static_cast<size_t>(l.root_bytes());
        if (bytes.size() < n) bytes.resize(n);
        if (!fs.disk.read(l.root_offset(), bytes.data(), n)) return false;
        add_slots(bytes.data(), l.root_entries, l.root_offset(), out);
        return true;
    }
    const size_t n = static_cast<size_t>(l.cluster_bytes());
    if (bytes.size() < n) bytes.resize(n);  // grown only: the bytes need no clearing
    ClusterChain chain(fs, first);
    uint32_t cluster;
    for (;;) {
        switch (chain.next(cluster)) {
            case ClusterChain::Step::End:
                return true;
            case ClusterChain::Step::Error:
                return false;
            case ClusterChain::Step::Cluster:
                break;
        }
        uint64_t at = l.cluster_offset(cluster);
        if (!fs.disk.read(at, bytes.data(), n)) return false;
        if (add_slots(bytes.data(), l.cluster_bytes() / kDirEntryBytes, at, out)) return true;
    }
}

}  // namespace tv::platform
