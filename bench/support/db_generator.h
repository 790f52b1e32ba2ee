// Generated databases of any size, written record by record through the shared
// file-format code: disks each with a root directory and subdirectories of
// files, one archive with members per disk, comments and categories on some.
// Used by the benchmarks (millions of records) and by the tests (past the
// standard variant's limits).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/file.h"
#include "tools/common/record_stream.h"

namespace tv::bench {

struct GeneratedShape {
    uint32_t disks = 10;
    uint32_t subdirs_per_disk = 3;  // besides the root
    uint32_t files_per_dir = 10;    // plain files in the root and in each subdirectory
    uint32_t members_per_disk = 4;  // members of the disk's one archive
    bool id_entries = true;         // a disk entry and one per subdirectory
    bool standard = false;
    const char* disk_prefix = "DISK";

    uint32_t files() const {
        uint32_t per_disk = (subdirs_per_disk + 1) * files_per_dir + 1 + members_per_disk +
                            (id_entries ? subdirs_per_disk + 1 : 0);
        return disks * per_disk;
    }
};

// Writes the database; false when a write failed.
inline bool write_generated(const std::string& path, const GeneratedShape& g) {
    using namespace tv::tools;
    auto f = platform::open_file(path, platform::OpenMode::Write);
    if (!f) return false;
    RecordWriter w(*f, g.standard);
    bool ok = w.write_header(g.disks, 1 + g.disks * g.subdirs_per_disk, g.files());
    for (uint32_t d = 0; ok && d < g.disks; ++d) {
        StreamDisk disk;
        std::snprintf(disk.name, sizeof disk.name, "%s%-7u", g.disk_prefix, d);
        disk.name[11] = '\0';
        for (int i = 0; i < 11; ++i)
            if (!disk.name[i]) disk.name[i] = ' ';
        disk.total_bytes = 1457664;
        disk.free_bytes = 1000u * (d % 97);
        disk.files = (g.subdirs_per_disk + 1) * g.files_per_dir + 1 + g.members_per_disk;
        disk.subdirs = static_cast<uint16_t>(g.subdirs_per_disk);
        disk.date_indexed = static_cast<uint16_t>(((13 + d % 10) << 9) | (1 << 5) | 1);
        disk.bootable = d % 3 ? 'N' : 'Y';
        ok = w.write_disk(disk);
    }
    ok = ok && w.write_subdir(0, "Root");
    for (uint32_t d = 0; ok && d < g.disks; ++d)
        for (uint32_t s = 0; ok && s < g.subdirs_per_disk; ++s) {
            char path[32];
            std::snprintf(path, sizeof path, "\\DIR%u", s);
            ok = w.write_subdir(d, path);
        }
    uint32_t index = 0;
    char text[64];
    auto file = [&](uint32_t disk, uint32_t parent, const char* name, const char* ext,
                    uint32_t size, bool member) {
        StreamFile r;
        r.set_name(name, ext);
        r.head[13] = static_cast<uint8_t>(index);  // date and time vary a little
        r.head[14] = 0x1A;
        r.head[17] = static_cast<uint8_t>(size);
        r.head[18] = static_cast<uint8_t>(size >> 8);
        r.disk = disk | (member ? kMemberFlag : 0);
        r.parent = parent;
        bool field_ok = w.write_file(r);
        if (index % 5 == 0) {
            int n = std::snprintf(text, sizeof text, "comment of record %u", index);
            field_ok = field_ok && w.write_text(text, static_cast<size_t>(n));
        } else {
            field_ok = field_ok && w.write_blank();
        }
        field_ok = field_ok && (index % 7 == 0 ? w.write_text("GAMES", 5) : w.write_blank());
        ++index;
        return field_ok;
    };
    for (uint32_t d = 0; ok && d < g.disks; ++d) {
        if (g.id_entries) ok = file(d, 0, "", "ID", 0, false);
        char name[24];
        for (uint32_t i = 0; ok && i < g.files_per_dir; ++i) {
            std::snprintf(name, sizeof name, "FILE%u", i);
            ok = file(d, 0, name, "TXT", 100 + i, false);
        }
        uint32_t archive = index;
        ok = ok && file(d, 0, "PACK", "ZIP", 5000, false);
        for (uint32_t m = 0; ok && m < g.members_per_disk; ++m) {
            std::snprintf(name, sizeof name, "MEMBER%u", m);
            ok = file(d, archive, name, "DOC", 10 + m, true);
        }
        for (uint32_t s = 0; ok && s < g.subdirs_per_disk; ++s) {
            uint32_t sub = 1 + d * g.subdirs_per_disk + s;
            if (g.id_entries) ok = file(d, sub, "", "ID", 0, false);
            for (uint32_t i = 0; ok && i < g.files_per_dir; ++i) {
                std::snprintf(name, sizeof name, "F%u", i);
                ok = file(d, sub, name, "DAT", 200 + i, false);
            }
        }
    }
    return f->close() && ok;
}

}  // namespace tv::bench
