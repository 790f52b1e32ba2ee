// One 32-byte FAT directory entry: what kind of slot it is, and its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fat/fat_layout.h"

namespace tv::platform {

constexpr size_t kDirEntryBytes = 32;

enum class SlotKind {
    End,       // first byte 00h: this slot and all after it are unused
    Free,      // a deleted entry (first byte E5h)
    LongName,  // a piece of a long file name (attributes 0Fh)
    Label,     // the volume label
    Dot,       // "." or ".."
    Entry,     // a file or a subdirectory
};

SlotKind slot_kind(const uint8_t* raw);

struct DirEntry {
    char name11[11] = {};  // name and extension, blank-padded, first byte E5h restored
    uint8_t attrib = 0;
    uint16_t time = 0, date = 0;
    uint32_t first_cluster = 0;
    uint32_t size = 0;
};

DirEntry decode_entry(const uint8_t* raw, FatType type);

// "NAME.EXT", or "NAME" without an extension, NUL-terminated: as find first names it.
void dos_name(const char name11[11], char out[13]);

// Whether a path component names an entry ("readme.txt" names README.TXT).
bool names_entry(std::string_view component, const char name11[11]);

// The slot of a new volume label.
void encode_label_entry(uint8_t* raw, const char name11[11], uint16_t time, uint16_t date);
// Gives an existing label slot a new name and date.
void rename_label_entry(uint8_t* raw, const char name11[11], uint16_t time, uint16_t date);

}  // namespace tv::platform
