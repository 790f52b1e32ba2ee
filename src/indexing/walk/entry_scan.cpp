// The files, directories and names scans of one directory: DOS find first and
// find next over a search specification.
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/long_names.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/names.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "indexing/plain_text.h"
#include "indexing/walk/clean_name.h"
#include "indexing/walk/filedirx.h"
#include "indexing/walk/listing_lines.h"
#include "indexing/walk/name_list_builder.h"
#include "indexing/walk/reader_dispatch.h"
#include "indexing/walk/walk_state.h"
#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "platform/signals.h"

namespace tv {
namespace {

constexpr uint8_t kHiddenBits = platform::kAttrHidden | platform::kAttrSystem;
// These two bits never keep an entry out, whichever kind is scanned.
constexpr uint8_t kAlwaysAccepted = platform::kAttrReadOnly | platform::kAttrArchive;

enum class Recorded { Next, Stop, OutOfMemory };

HeapBlock out_of_memory() {
    show_message("Out of memory in filedirx", 0);
    return nullptr;
}

// A found file as a FileRecord of the disk being indexed, committed and handed
// to its reader.
Recorded record_file(const platform::FoundEntry& e, const char* search_spec) {
    Settings& s = settings();
    Catalog& c = catalog();
    // The record is built in the slot just past the counted files, so it does not belong to the
    // catalogue until add_file commits it.
    FileRecord& f = c.file_table[c.file_count];
    f = FileRecord{};
    split_name_ext(e.name, f.name, f.ext);
    // Nothing has been allocated yet and the count is unchanged, so the next file simply reuses
    // the slot.
    if (is_id_entry(f)) return Recorded::Next;  // a damaged entry named ".ID" is no disk comment
    if (!set_long_name(f, e.long_name.data(), e.long_name.size())) return Recorded::OutOfMemory;
    f.date = e.date;
    f.time = e.time;
    f.size = e.size;
    f.parent = walk_state().current_subdir;
    f.disk = c.disk_count;
    if (s.auto_category && s.auto_category_text[0]) {
        f.category = mem::copy_text(s.auto_category_text);
        if (!f.category) {
            // The slot is still uncounted here, so its long name has to be released by hand.
            mem::release(f.long_name);
            f.long_name = nullptr;
            return Recorded::OutOfMemory;
        }
    }
    if (add_file()) {
        mem::release(f.category);  // the record was dropped
        mem::release(f.long_name);
        f.category = f.long_name = nullptr;
        return Recorded::Stop;
    }
    // The file itself stays recorded, but its reader is not started and the scan ends.
    if (memory_almost_out()) return Recorded::Stop;
    // add_file has moved the count on, so the committed record is now the one before it.
    dispatch_reader(search_spec, e.name, c.file_table[c.file_count - 1]);
    return Recorded::Next;
}

// A names-only scan keeps "..", so its list can lead to the parent; a walk must skip it or it
// would climb back up.
bool is_dot_entry(const char* name, bool names_only) {
    return std::strcmp(name, ".") == 0 || (!names_only && std::strcmp(name, "..") == 0);
}

uint8_t hidden_bits() {
    return settings().index_hidden ? kHiddenBits : 0;
}

// Find first / find next, or the entries read before.
class EntrySource {
  public:
    EntrySource(const char* search_spec, uint8_t attrs, const EntryList* entries)
        : entries_(entries) {
        // Entries handed in replace the search completely, so the disk is not read again.
        if (!entries_) found_ = search_.first(search_spec, attrs, e_);
    }
    bool next(platform::FoundEntry& out) {
        if (entries_) {
            if (pos_ >= entries_->size()) return false;
            out = (*entries_)[pos_++];
            return true;
        }
        if (!found_) return false;
        // The search runs one entry ahead: the entry found earlier is handed out and the following
        // one is fetched at once.
        out = e_;
        found_ = search_.next(e_);
        return true;
    }

  private:
    const EntryList* entries_;
    size_t pos_ = 0;
    platform::DirSearch search_;
    platform::FoundEntry e_;
    bool found_ = false;
};

}  // namespace

bool find_entries(const char* search_spec, EntryList& out, size_t most) {
    out.clear();
    platform::DirSearch search;
    platform::FoundEntry e;
    uint8_t attrs = static_cast<uint8_t>(ScanDirs | hidden_bits());
    for (bool found = search.first(search_spec, attrs, e); found; found = search.next(e)) {
        // Exactly most entries still fit; with most at 16, the 17th empties the list. Assigning a
        // new list gives its memory back, which clear() need not do.
        if (out.size() == most) {
            out = EntryList();
            return false;
        }
        out.push_back(e);
    }
    return true;
}

HeapBlock scan_entries(const char* search_spec, ScanKind kind, IndexMode mode,
                       const EntryList* entries, std::vector<std::string>* long_names) {
    Settings& s = settings();
    Catalog& c = catalog();
    const bool listing = mode == IndexMode::Listing;
    const bool names_only = mode == IndexMode::NamesOnly;
    // A directories scan gathers names in every mode, Listing included, because the walk needs
    // them to descend.
    const bool gathers_names = names_only || kind == ScanDirs;

    NameListBuilder answer;
    if (!answer.start()) return out_of_memory();
    if (listing && kind == ScanFiles && !platform::abort_requested()) {
        count_listing_line(std::strlen(search_spec));
        write_plain(search_spec);
        newline(kToScreen);
    }

    const uint8_t hidden = hidden_bits();
    const uint8_t accepted = kAlwaysAccepted | hidden;
    EntrySource source(search_spec, static_cast<uint8_t>(kind | hidden), entries);
    platform::FoundEntry e;
    while (source.next(e)) {
        // A critical error ends the scan without failing it: what was gathered so far is still
        // answered.
        if (platform::guard_installed() && platform::critical_error_code() != 0) break;
        // A limit or Ctrl-C stops an indexing run; the file window only gathers names.
        if (!names_only && (c.limit_reached || platform::abort_requested())) break;
        if (is_dot_entry(e.name, names_only)) continue;
        // Setting the accepted bits on both sides makes them drop out of the comparison, so the
        // remaining bits must equal the kind exactly. A read-only file passes a files scan; a
        // hidden one fails it while hidden files are off, since its bit remains on the left side
        // only. A directory fails for the same reason.
        if ((e.attrib | accepted) != (kind | accepted)) continue;
        clean_name(e.name);
        if (gathers_names) {
            // A name that cleaning emptied would end the list, and cannot be entered.
            if (!e.name[0]) continue;
            if (!answer.append(e.name)) return out_of_memory();
            // Added only after the name itself was appended, so both lists keep the same
            // positions; the walk pairs them by index.
            if (long_names) long_names->push_back(std::move(e.long_name));
            continue;
        }
        // A clear archive bit marks a file as backed up. Name lists never get here, so the setting
        // does not thin them out.
        if (s.ignore_backed_up && !(e.attrib & platform::kAttrArchive)) continue;
        // Set before recording, so a file that then meets a limit still counts as found and the
        // walk does not print "No files match".
        answer.mark_files_found();
        if (listing) {
            // The 2 stands for the blanks printed before the name.
            count_listing_line(2 + std::strlen(e.name));
            write_text("  ", kToScreen);
            write_plain(e.name);
            newline(kToScreen);
            poll_output_keys();
            continue;
        }
        Recorded r = record_file(e, search_spec);
        if (r == Recorded::OutOfMemory) return out_of_memory();
        // Stopping still returns the marker block; a null answer would be taken for lack of
        // memory.
        if (r == Recorded::Stop) break;
    }
    if (!gathers_names) return answer.finish_marker();
    HeapBlock list = answer.finish_list();
    if (!list) return out_of_memory();
    return list;
}

}  // namespace tv
