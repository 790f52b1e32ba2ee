#include "platform/fat/fat_dirent.h"

#include <cstring>

#include "platform/dos_files.h"
#include "platform/fat/fat_bytes.h"

namespace tv::platform {
namespace {

// A directory entry:
//
//   0x00  8  name, blank-padded; first byte 00h: the end of the directory, E5h: a
//            deleted entry, 05h: a name whose first byte really is E5h
//   0x08  3  extension, blank-padded
//   0x0B  1  attributes (0Fh: a piece of a long file name)
//   0x0C  8  reserved by DOS (later systems keep case flags, the creation time and
//            date and the access date here)
//   0x14  2  first cluster, high word (FAT32 only)
//   0x16  2  time of the last write
//   0x18  2  date of the last write
//   0x1A  2  first cluster, low word
//   0x1C  4  size in bytes
constexpr size_t kName = 0x00;
constexpr size_t kNameBytes = 11;
constexpr size_t kAttrib = 0x0B;
constexpr size_t kClusterHigh = 0x14;
constexpr size_t kTime = 0x16;
constexpr size_t kDate = 0x18;
constexpr size_t kClusterLow = 0x1A;
constexpr size_t kSize = 0x1C;

constexpr uint8_t kEndByte = 0x00;
constexpr uint8_t kDeletedByte = 0xE5;
constexpr uint8_t kEscapedE5 = 0x05;
constexpr uint8_t kLongNameAttrib = 0x0F;
constexpr uint8_t kAttribMask = 0x3F;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Stores a name in a slot, a first byte E5h as 05h.
void store_name(uint8_t* raw, const char name11[11]) {
    std::memcpy(raw + kName, name11, kNameBytes);
    if (raw[kName] == kDeletedByte) raw[kName] = kEscapedE5;
}

}  // namespace

SlotKind slot_kind(const uint8_t* raw) {
    if (raw[kName] == kEndByte) return SlotKind::End;
    if (raw[kName] == kDeletedByte) return SlotKind::Free;
    uint8_t attrib = raw[kAttrib] & kAttribMask;
    if (attrib == kLongNameAttrib) return SlotKind::LongName;
    if ((attrib & kAttrLabel) != 0) return SlotKind::Label;
    if (std::memcmp(raw, ".          ", kNameBytes) == 0 ||
        std::memcmp(raw, "..         ", kNameBytes) == 0) {
        return SlotKind::Dot;
    }
    return SlotKind::Entry;
}

DirEntry decode_entry(const uint8_t* raw, FatType type) {
    DirEntry e;
    std::memcpy(e.name11, raw + kName, kNameBytes);
    if (raw[kName] == kEscapedE5) e.name11[0] = static_cast<char>(kDeletedByte);
    e.attrib = raw[kAttrib] & kAttribMask;
    e.time = le16(raw + kTime);
    e.date = le16(raw + kDate);
    e.first_cluster = le16(raw + kClusterLow);
    if (type == FatType::Fat32)
        e.first_cluster |= static_cast<uint32_t>(le16(raw + kClusterHigh)) << 16;
    e.size = le32(raw + kSize);
    return e;
}

void dos_name(const char name11[11], char out[13]) {
    size_t base = 8, ext = 3;
    while (base > 0 && name11[base - 1] == ' ') --base;
    while (ext > 0 && name11[8 + ext - 1] == ' ') --ext;
    size_t n = 0;
    for (size_t i = 0; i < base; ++i) out[n++] = name11[i];
    if (ext > 0) {
        out[n++] = '.';
        for (size_t i = 0; i < ext; ++i) out[n++] = name11[8 + i];
    }
    out[n] = '\0';
}

bool names_entry(std::string_view component, const char name11[11]) {
    char name[13];
    dos_name(name11, name);
    size_t len = std::strlen(name);
    if (component.size() != len) return false;
    for (size_t i = 0; i < len; ++i) {
        if (upper(component[i]) != upper(name[i])) return false;
    }
    return true;
}

void encode_label_entry(uint8_t* raw, const char name11[11], uint16_t time, uint16_t date) {
    std::memset(raw, 0, kDirEntryBytes);
    raw[kAttrib] = kAttrLabel;
    rename_label_entry(raw, name11, time, date);
}

void rename_label_entry(uint8_t* raw, const char name11[11], uint16_t time, uint16_t date) {
    store_name(raw, name11);
    put_le16(raw + kTime, time);
    put_le16(raw + kDate, date);
}

}  // namespace tv::platform
