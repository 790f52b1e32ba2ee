// Selection, sorting and listing over a full catalogue of 16383 files:
//  - a selection with options 1 (*.TXT, *.DOC, *.ZIP), 17 (three search strings)
//    and 12 (100 to 900000 bytes): time per run;
//  - a sort of every file by the keys 3, 5, 1, 2: time per run;
//  - "Select/sort/Print" of every file to a disk file, inside this process (the
//    program against cat, both as processes, is in bench_whole_process).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/size_limits.h"
#include "bench/support/headless_console.h"
#include "bench_table.h"
#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "output/listing/listing.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFiles = 16383, kDisks = 300, kSubdirsPerDisk = 4;
// TALLYVOL/Extended's catalogue: a million files on a thousand disks.
constexpr int kExtendedFiles = 1000000, kExtendedDisks = 1000;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Appends at the current counts, so it expects a catalogue without disks or files;
// extended_select_and_sort() releases the first tables before it calls this again. For 1000000
// files on 1000 disks per_disk is 1001, so disks 0 to 998 take 999999 files and disk 999 gets the
// one left.
void build_catalogue(int files = kFiles, int disks = kDisks) {
    using namespace tv;
    Settings& s = settings();
    s.max_files = static_cast<uint32_t>(files + 1);
    s.max_disks = static_cast<uint32_t>(disks + 1);
    s.max_subdirs = static_cast<uint32_t>(disks * kSubdirsPerDisk + 1);
    if (!allocate_tables()) {
        std::fprintf(stderr, "tables could not be allocated\n");
        std::exit(1);
    }
    Catalog& c = catalog();
    static const char* const kExts[] = {"TXT", "DOC", "ZIP", "EXE", "COM", "GIF", "DAT", "BAS"};
    static const char* const kWords[] = {"letter", "game", "utility", "source", "picture", "notes"};
    unsigned seed = 1993;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    const int per_disk = files / disks + 1;
    for (int i = 0; i < files; ++i) {
        int d = i / per_disk;
        // The first file of a new disk brings in the disk record and its four subdirectories
        // together, so the files that follow can refer to both by number.
        if (static_cast<uint32_t>(d) >= c.disk_count) {
            DiskRecord& disk = c.disk_table[c.disk_count];
            std::snprintf(disk.name, sizeof disk.name, "DISK%-7d", d);
            disk.total_bytes = 1457664;
            c.disk_count++;
            for (int k = 0; k < kSubdirsPerDisk; ++k) {
                c.subdir_disks[c.subdir_count] = static_cast<uint32_t>(d);
                char path[32];
                // Paths repeat on every seventeenth disk: disks 0 and 17 both have \DIR0\SUB0. A
                // path therefore identifies a directory only together with its disk.
                std::snprintf(path, sizeof path, "\\DIR%d\\SUB%d", d % 17, k);
                c.subdir_paths[c.subdir_count++] = mem::copy_text(path);
            }
        }
        FileRecord& f = c.file_table[c.file_count++];
        std::snprintf(f.name, sizeof f.name, "F%07u", next() % 10000000);
        std::strcpy(f.ext, kExts[next() % 8]);
        f.size = next() % 1000000;
        f.date = dos_date(1985 + static_cast<int>(next() % 10), 1 + static_cast<int>(next() % 12),
                          1 + static_cast<int>(next() % 28));
        f.time = dos_time(static_cast<int>(next() % 24), static_cast<int>(next() % 60), 0);
        f.disk = static_cast<uint32_t>(d);
        // The parent is worked out from the disk number and not looked up. It relies on the
        // subdirectories having been added in disk order from entry 1: disk 2 owns entries 9 to
        // 12.
        f.parent = static_cast<uint32_t>(1 + d * kSubdirsPerDisk + next() % kSubdirsPerDisk);
        if (next() % 3 == 0) {
            std::string comment =
                std::string("A ") + kWords[next() % 6] + " kept for " + kWords[next() % 6];
            f.comment = mem::copy_text(comment.c_str());
        }
        if (next() % 5 == 0) f.category = mem::copy_text(kWords[next() % 6]);
    }
}

void set_criteria() {
    using namespace tv;
    SelectionCriteria& s = selection_criteria();
    set_options({1, 17, 12});
    // append_spec() returns the list it was given with the new entry on it, so the nested calls
    // build one list from the inside out.
    s.spec_list = append_spec(append_spec(new_spec_entry("*", "TXT"), new_spec_entry("*", "DOC")),
                              new_spec_entry("*", "ZIP"));
    const char* words[] = {"*GAME", "*NOTES", "*F1"};
    // tail points at the link to fill next: first the list head, then the next field of the newest
    // node. The first word needs no special case, the words keep their order, and the last node's
    // null ends the list.
    SearchString** tail = &s.search_list;
    for (const char* w : words) {
        auto* node = new SearchString{mem::copy_text(w), nullptr};
        *tail = node;
        tail = &node->next;
    }
    // The generated sizes run from 0 to 999999, so about nine files in ten pass this range.
    s.min_size = 100;
    s.max_size = 900000;
}

// Every file of the extended catalogue selected and sorted by 3,5,1,2, as a
// listing does, against one std::sort of the same indices by the same keys
// (disk name, subdirectory path, name, extension) read straight from the tables.
void extended_select_and_sort() {
    using namespace tv;
    // The order matters: the standard tables are released first, then the limits, edition and
    // memory budget are changed, and only then does build_catalogue() allocate for a million
    // files.
    release_catalog_tables();
    limits_in_effect() = {};
    program().extended_edition = true;
    // Allows 16 GiB on top of what is in use. The shift is done in 64 bits because 1 << 34 does
    // not fit an int.
    mem::set_budget(mem::used_bytes() + (int64_t{1} << 34));
    build_catalogue(kExtendedFiles, kExtendedDisks);
    Catalog& c = catalog();
    // Drops the criteria that set_criteria() left behind, since this measurement is meant to
    // select every file.
    reset_selection();
    set_sort_keys({3, 5, 1, 2});
    std::vector<double> ours, peer;
    for (int run = 0; run < 5; ++run) {
        auto t = Clock::now();
        // filter_subset() writes the indices and the count that the sort then works on. Running it
        // inside the loop also gives each sort a fresh selection and not the sorted result of the
        // run before.
        filter_subset();
        sort_indices(c.subset, c.subset_count, compare_files);
        ours.push_back(ms_since(t));

        // The indices are filled in before the clock starts, so the peer's time is the sort alone,
        // while ours also includes the selection.
        std::vector<uint32_t> order(c.file_count);
        for (uint32_t k = 0; k < c.file_count; ++k) order[k] = k;
        t = Clock::now();
        // The first key that differs decides, and equal files give false, as std::sort requires.
        // Disk names are compared as 11 padded bytes, so DISK10 comes before DISK2.
        std::sort(order.begin(), order.end(), [&c](uint32_t a, uint32_t b) {
            const FileRecord &x = c.file_table[a], &y = c.file_table[b];
            if (int d = std::memcmp(c.disk_table[x.disk].name, c.disk_table[y.disk].name, 11))
                return d < 0;
            if (int d = std::strcmp(c.subdir_paths[x.parent], c.subdir_paths[y.parent]))
                return d < 0;
            if (int d = std::strcmp(x.name, y.name)) return d < 0;
            return std::strcmp(x.ext, y.ext) < 0;
        });
        peer.push_back(ms_since(t));
    }
    // With five runs, index 2 of the sorted times is the median.
    std::sort(ours.begin(), ours.end());
    std::sort(peer.begin(), peer.end());
    std::printf(
        "Extended: select every one of %u files and sort by 3,5,1,2: %.1f ms "
        "(std::sort of the same keys %.1f ms, ratio %.2f)\n",
        c.subset_count, ours[2], peer[2], ours[2] / peer[2]);
    tv::bench::summary_row("Extended: select + sort of 1,000,000 files vs 1 s", ours[2], 1000, "ms",
                           1.0, tv::bench::GoalKind::kBelow);
}

}  // namespace

int main() {
    using namespace tv;
    platform::HeadlessTerminal& term = bench::start_headless_console();
    build_catalogue();
    Catalog& c = catalog();

    set_criteria();
    const int kRuns = 50;
    auto t = Clock::now();
    for (int i = 0; i < kRuns; ++i) filter_subset();
    std::printf("selection 1,17,12 over %d files: %.3f ms per run, %u selected\n", kFiles,
                ms_since(t) / kRuns, c.subset_count);
    selection_criteria().spec_list = nullptr;  // the process ends; the list goes with it
    selection_criteria().search_list = nullptr;

    set_sort_keys({3, 5, 1, 2});
    double sort_ms = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Refills the subset with every file in a scattered order, outside the timed part, so no
        // run starts from sorted data. 7919 shares no factor with 16383, so each index occurs
        // exactly once: 0, 7919, 15838, 7374 and so on.
        for (uint32_t k = 0; k < c.file_count; ++k)
            c.subset[k] = static_cast<uint32_t>((k * 7919u) % c.file_count);
        c.subset_count = c.file_count;
        t = Clock::now();
        sort_indices(c.subset, c.subset_count, compare_files);
        sort_ms += ms_since(t);
    }
    std::printf("sort by 3,5,1,2 of %d files: %.3f ms per run\n", kFiles, sort_ms / kRuns);

    char dir[] = "/tmp/tallyvol-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string listing = std::string(dir) + "/LISTING.TXT";
    std::string upper = listing;
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    term.type("\r\rd" + upper + "\r\r");
    t = Clock::now();
    list_files(kSelectSortPrint);
    double list_ms = ms_since(t);
    FILE* f = std::fopen(listing.c_str(), "rb");
    // Stays 0 when the listing cannot be opened, and is then printed as 0 bytes.
    long bytes = 0;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        bytes = std::ftell(f);
        std::fclose(f);
    }
    std::printf("listing of %d files to a disk file: %.1f ms for %ld bytes\n", kFiles, list_ms,
                bytes);
    std::remove(listing.c_str());
    std::remove(dir);
    // Comes last because it releases the tables that the measurements above work on.
    extended_select_and_sort();
    return 0;
}
