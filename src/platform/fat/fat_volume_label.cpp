/*
 * Reads and writes the volume label, which FAT keeps as a special entry in the root directory.
 * Writing reuses the present label's slot or else takes an unused one, stamps it with the host's
 * time, and then updates the boot sector's copy. Both directions read the root afresh into a local
 * vector instead of the slots kept by the class.
 */
#include <cstring>
#include <ctime>

#include "platform/critical_error.h"
#include "platform/fat/fat_volume.h"

namespace tv::platform {
namespace {

// The name field is padded with spaces and has no terminator.
constexpr size_t kLabelBytes = 11;

// The host's local time as a DOS date and time.
void dos_now(uint16_t& date, uint16_t& time) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (localtime_r(&now, &tm) == nullptr || tm.tm_year < 80) {
        date = (1 << 5) | 1;  // 1 January 1980
        time = 0;
        return;
    }
    // Years count from 1980 above bit 9, the month sits above bit 5: 15 March 2024 gives 44, 3 and
    // 15, or 0x586F.
    date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Seconds are halved to fit five bits: 13:45:30 gives 13, 45 and 15, or 0x6DAF.
    time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// The result points into slots, so it lasts only as long as that vector is unchanged.
const DirSlot* find_slot(const std::vector<DirSlot>& slots, SlotKind kind) {
    for (const DirSlot& slot : slots) {
        if (slot_kind(slot.raw) == kind) return &slot;
    }
    return nullptr;
}

}  // namespace

// False means either an unreadable root or no label; out is then unchanged.
bool FatVolume::label(VolumeLabel& out) {
    std::vector<DirSlot> slots;
    if (!read_directory(*fs_, 0, slots)) return false;
    const DirSlot* slot = find_slot(slots, SlotKind::Label);
    if (slot == nullptr) return false;
    DirEntry e = decode_entry(slot->raw, fs_->layout.type);
    out = VolumeLabel{};
    std::memcpy(out.name, e.name11, kLabelBytes);
    out.time = e.time;
    out.date = e.date;
    return true;
}

bool FatVolume::write_label(const char* name11) {
    // The root's entries are about to change.
    listed_.clear();
    resolved_known_ = false;
    char name[kLabelBytes];
    std::memset(name, ' ', sizeof name);
    // Stops at a terminator or after 11 characters; "DATA" keeps seven trailing spaces.
    for (size_t i = 0; i < kLabelBytes && name11[i] != '\0'; ++i) name[i] = name11[i];
    // An empty name is still all spaces here, so it is refused too.
    if (name[0] == ' ') return false;

    std::vector<DirSlot> slots;
    if (!read_directory(*fs_, 0, slots)) return false;
    const DirSlot* present = find_slot(slots, SlotKind::Label);
    DirSlot slot;
    uint16_t date, time;
    dos_now(date, time);
    if (present != nullptr) {
        // Copying the whole slot keeps its disk offset and the entry's other bytes.
        slot = *present;
        rename_label_entry(slot.raw, name, time, date);
    } else {
        // The first unused slot of the root: a deleted entry, or the end of the list.
        const DirSlot* unused = find_slot(slots, SlotKind::Free);
        if (unused == nullptr) unused = find_slot(slots, SlotKind::End);
        if (unused == nullptr) return false;  // the root is full
        slot.offset = unused->offset;
        encode_label_entry(slot.raw, name, time, date);
    }

    FatDisk::WriteResult result = fs_->disk.write(slot.offset, slot.raw, kDirEntryBytes);
    // The boot sector keeps a copy of the label, which other systems show.
    const FatLayout& l = fs_->layout;
    // The copy is attempted only once the directory entry is written; an offset of 0 means there
    // is none to update.
    if (result == FatDisk::WriteResult::Ok && l.boot_label_offset != 0) {
        result = fs_->disk.write(l.volume_offset + l.boot_label_offset, name, kLabelBytes);
    }
    switch (result) {
        case FatDisk::WriteResult::Ok:
            return true;
        case FatDisk::WriteResult::Protected:
            record_critical_error(kWriteProtect);
            return false;
        case FatDisk::WriteResult::Failed:
            record_critical_error(kWriteFault);
            return false;
    }
    return false;
}

}  // namespace tv::platform
