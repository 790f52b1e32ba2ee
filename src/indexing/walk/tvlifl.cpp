#include "indexing/walk/tvlifl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/long_names.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/descriptions.h"
#include "indexing/plain_text.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/listing_lines.h"
#include "indexing/walk/walk_guard.h"
#include "indexing/walk/walk_state.h"
#include "platform/critical_error.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {
namespace {

// A level's work buffers hold "X:", the longest path kept, a backslash and "*.*".
constexpr size_t kPathBuffer = 2 + kMaxSubdirPath + 1 + 3 + 1;
// One search serves both scans of a folder of up to this many entries, or of as
// many as the file table has room for; a larger folder is searched once per scan,
// and the files scan then stops at the file limit (a million entries would take
// 24 MB, and a stat each, before the first is used).
constexpr size_t kFewestHeldEntries = 4096;

void out_of_memory() {
    show_message("Out of memory in routine tvlifl", 0);
    catalog().limit_reached = true;
}

// A name the walk can enter: one path component.  A damaged directory can hold
// names with separators, which would lead somewhere else.
bool is_component(const char* name) {
    return name[0] && !std::strpbrk(name, "\\/:");
}

void report_too_long(const char* path, const char* name) {
    constexpr std::string_view kTooLong = "Path too long to catalogue, not entered: ";
    count_listing_line(kTooLong.size() + std::strlen(path) + std::strlen(name));
    write_text("\v", kToScreen);
    write_text(kTooLong.data(), kToScreen);
    write_plain(path);
    write_plain(name);
    newline(kToScreen);
}

// Releases the paths of the subdirectory slot at subdir_count (an entry that was
// not committed).
void drop_subdir_slot() {
    Catalog& c = catalog();
    mem::release(c.subdir_paths[c.subdir_count]);
    c.subdir_paths[c.subdir_count] = nullptr;
    if (c.subdir_long_paths) {
        mem::release(c.subdir_long_paths[c.subdir_count]);
        c.subdir_long_paths[c.subdir_count] = nullptr;
    }
}

// The subdirectory entry of the directory at child ("A:\\GAMES"), with its long
// path, and its .ID entry.  False ends this level of the walk.
bool record_subdir(const char* child, const std::string& long_path) {
    Catalog& c = catalog();
    Settings& s = settings();
    char* path = mem::copy_text(child + 2);
    if (!path) {
        out_of_memory();
        return false;
    }
    c.subdir_paths[c.subdir_count] = path;
    c.subdir_disks[c.subdir_count] = c.disk_count;
    uint32_t index = c.subdir_count;
    if (!set_subdir_long_path(index, long_path.c_str())) {
        drop_subdir_slot();
        out_of_memory();
        return false;
    }
    if (add_subdir()) {
        drop_subdir_slot();  // the entry was dropped
        return false;
    }
    walk_state().current_subdir = index;
    if (!s.make_id_entries) return true;
    make_id_entry(index, 0, 0);
    FileRecord& id = c.file_table[c.file_count];
    if (s.auto_category) {
        // Even an empty category string is given to the entry.
        id.category = mem::copy_text(s.auto_category_text);
        if (!id.category) {
            out_of_memory();
            return false;
        }
    }
    if (add_file()) {
        mem::release(id.category);
        id.category = nullptr;
        return false;
    }
    return true;
}

// path is the DOS path of the directory ("A:\\GAMES\\"); long_path its path as
// the medium spells it, in the form of a subdirectory entry ("\\Games", "" for
// the drive's root).
void walk(const char* path, const std::string& long_path, IndexMode mode, bool directories_only,
          WalkGuard& guard) {
    Catalog& c = catalog();
    if (c.limit_reached) return;
    HeapBlock search_spec(static_cast<char*>(mem::alloc(kPathBuffer)));
    HeapBlock child(static_cast<char*>(mem::alloc(kPathBuffer)));
    if (!search_spec || !child) return out_of_memory();
    std::snprintf(search_spec.get(), kPathBuffer, "%s*.*", path);

    const bool listing = mode == IndexMode::Listing;
    EntryList entries;
    const size_t room = static_cast<size_t>(c.max_files - c.file_count);
    const size_t most = std::max(kFewestHeldEntries, room);
    const EntryList* held = find_entries(search_spec.get(), entries, most) ? &entries : nullptr;
    if (!directories_only) {
        uint32_t first = c.file_count;
        HeapBlock files = scan_entries(search_spec.get(), ScanFiles, mode, held);
        if (!files) return out_of_memory();
        if (c.limit_reached) return;
        if (!files.get()[0]) {
            constexpr std::string_view kNoFiles = "No files match ";
            count_listing_line(kNoFiles.size() + std::strlen(search_spec.get()));
            write_text(kNoFiles.data(), kToScreen);
            write_plain(search_spec.get());
            newline(kToScreen);
        } else if (!listing && read_descriptions(path, first)) {
            return out_of_memory();
        }
    }

    std::vector<std::string> long_names;
    HeapBlock dirs = scan_entries(search_spec.get(), ScanDirs, mode, held, &long_names);
    entries = EntryList();
    if (!dirs) return out_of_memory();
    const size_t path_len = std::strlen(path);
    size_t n = 0;
    for (const char* name = dirs.get(); *name && !c.limit_reached; name = next_name(name), ++n) {
        if (!is_component(name)) continue;
        if (path_len + std::strlen(name) > kMaxSubdirPath + 2) {
            report_too_long(path, name);
            continue;
        }
        std::snprintf(child.get(), kPathBuffer, "%s%s", path, name);
        // A damaged directory entry leading back up the tree: DOS fails reading it,
        // and so does the walk (an image's reader may notice it first).
        uint16_t error_before = platform::critical_error_code();
        WalkGuard::Visit visit = guard.visit(child.get());
        if (platform::critical_error_code() != error_before) continue;
        if (guard.is_loop(visit)) {
            platform::record_critical_error(platform::kGeneralFailure);
            continue;
        }
        std::string child_long = long_path + "\\";
        child_long += n < long_names.size() && !long_names[n].empty()
                          ? std::string_view(long_names[n])
                          : std::string_view(name);
        if (!listing && !record_subdir(child.get(), child_long)) return;
        std::strcat(child.get(), "\\");
        if (listing && platform::abort_requested()) return;
        guard.enter(visit);
        walk(child.get(), child_long, mode, directories_only, guard);
        guard.leave();
    }
}

}  // namespace

void tvlifl(const char* path, IndexMode mode, bool directories_only, const char* long_root) {
    WalkGuard guard;
    guard.enter(guard.visit(path));
    std::string long_path;
    if (long_root) {
        long_path = long_root;
    } else if (std::strlen(path) > 2) {
        long_path = path + 2;
        if (long_path.back() == '\\') long_path.pop_back();
    }
    walk(path, long_path, mode, directories_only, guard);
}

}  // namespace tv
