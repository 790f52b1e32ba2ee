// The analyses and the purge over a full catalogue of 16383 files on 300 disks:
//  - the duplicate analysis (sort, ring walk, pack) against one sort of the same
//    SubsetList by the same keys, the floor of the analysis: time per run and
//    the ratio;
//  - the not-backed-up walk after its sort, the same way;
//  - a purge that removes 150 of the 300 disks, against 150 passes over the file
//    table (each removal compacts the tables once): time per run and the ratio,
//    at two table sizes to show the time growing with the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/size_limits.h"
#include "bench/support/headless_console.h"
#include "bench_table.h"
#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/analyses/analyses.h"
#include "output/selection/selection_criteria.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDisks = 300, kSubdirsPerDisk = 4;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// files records spread over the disks; with twins, disks 2k and 2k + 1 carry
// the same name (the later one indexed a day later), so that a purge removes
// half of them.  File names come from a small range, so that many repeat.
void build_catalogue(int files, bool twins) {
    using namespace tv;
    release_catalog_tables();
    Settings& s = settings();
    s.max_files = static_cast<uint16_t>(files + 1);
    s.max_disks = kDisks + 1;
    s.max_subdirs = kDisks * kSubdirsPerDisk + 1;
    if (!allocate_tables()) {
        std::fprintf(stderr, "tables could not be allocated\n");
        std::exit(1);
    }
    Catalog& c = catalog();
    static const char* const kExts[] = {"TXT", "DOC", "ZIP", "EXE"};
    unsigned seed = 1993;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    const int per_disk = files / kDisks;
    for (int i = 0; i < files; ++i) {
        int d = std::min(i / per_disk, kDisks - 1);
        if (static_cast<uint32_t>(d) >= c.disk_count) {
            DiskRecord& disk = c.disk_table[c.disk_count];
            std::snprintf(disk.name, sizeof disk.name, "DISK%-7d", (twins ? d / 2 : d) % 1000);
            disk.total_bytes = 1457664;
            disk.date_indexed = dos_date(1993, 3, 1 + d % 2);
            c.disk_count++;
            for (int k = 0; k < kSubdirsPerDisk; ++k) {
                c.subdir_disks[c.subdir_count] = static_cast<uint32_t>(d);
                char path[32];
                std::snprintf(path, sizeof path, "\\DIR%d", k);
                c.subdir_paths[c.subdir_count++] = mem::copy_text(path);
            }
        }
        FileRecord& f = c.file_table[c.file_count++];
        std::snprintf(f.name, sizeof f.name, "F%04u", next() % 4000);
        std::strcpy(f.ext, kExts[next() % 4]);
        f.size = next() % 4;
        f.date = dos_date(1993, 1 + static_cast<int>(next() % 2), 1);
        f.disk = static_cast<uint32_t>(d);
        f.parent = static_cast<uint32_t>(1 + d * kSubdirsPerDisk + next() % kSubdirsPerDisk);
        c.disk_table[d].files++;
    }
}

void scramble_subset() {
    tv::Catalog& c = tv::catalog();
    for (uint32_t k = 0; k < c.file_count; ++k)
        c.subset[k] = static_cast<uint32_t>((k * 7919u) % c.file_count);
    c.subset_count = c.file_count;
}

// One pass over the file table that reads and writes every record, as one
// removal's compaction does.
void table_pass() {
    tv::Catalog& c = tv::catalog();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < c.file_count; ++i) {
        tv::FileRecord f = c.file_table[i];
        f.parent = static_cast<uint32_t>(f.parent + (f.disk > 1000 ? 1 : 0));
        c.file_table[kept++] = f;
    }
}

}  // namespace

int main() {
    using namespace tv;
    platform::HeadlessTerminal& term = bench::start_headless_console();
    constexpr int kFiles = 16383, kRuns = 30;

    build_catalogue(kFiles, false);
    Catalog& c = catalog();
    double sort_ms = 0, dup_ms = 0;
    uint32_t kept = 0;
    for (int i = 0; i < kRuns; ++i) {
        scramble_subset();
        set_sort_keys(kDuplicateSortKeys);
        auto t = Clock::now();
        sort_indices(c.subset, c.subset_count, compare_files);
        sort_ms += ms_since(t);
        scramble_subset();
        term.type("\r\r");  // matching date and time, matching size
        t = Clock::now();
        find_duplicates(5);
        dup_ms += ms_since(t);
        kept = c.subset_count;
    }
    std::printf(
        "duplicate analysis of %d files: %.3f ms per run (%u kept); one sort by 1,2,7,6,3,5: "
        "%.3f ms; ratio %.2f\n",
        kFiles, dup_ms / kRuns, kept, sort_ms / kRuns, dup_ms / sort_ms);
    bench::summary_row("duplicate analysis of 16,383 files vs one sort", dup_ms / kRuns,
                       sort_ms / kRuns, "ms", 2.0);

    // The backup walk after its sort; the disk name and an empty option list typed.
    selection_criteria().exclude_id_entries = true;
    double backup_ms = 0, backup_sort_ms = 0;
    for (int i = 0; i < kRuns; ++i) {
        scramble_subset();
        selection_criteria().backup_disk = 7;
        selection_criteria().backup_mode = true;
        set_sort_keys(kBackupSortKeys);
        auto t = Clock::now();
        sort_indices(c.subset, c.subset_count, compare_files);
        backup_sort_ms += ms_since(t);
        term.type("DISK7\r\r");
        t = Clock::now();
        find_unbacked();
        backup_ms += ms_since(t);
        kept = c.subset_count;
    }
    std::printf(
        "not-backed-up analysis of disk 7 over %d files (selection included): %.3f ms per run "
        "(%u kept); one sort by 1,2,12,-7: %.3f ms; ratio %.2f\n",
        kFiles, backup_ms / kRuns, kept, backup_sort_ms / kRuns, backup_ms / backup_sort_ms);
    bench::summary_row("not-backed-up analysis of 16,383 files vs one sort", backup_ms / kRuns,
                       backup_sort_ms / kRuns, "ms", 2.0);

    for (int files : {kFiles / 2, kFiles}) {
        double purge_ms = 0, pass_ms = 0;
        const int purge_runs = 5;
        for (int i = 0; i < purge_runs; ++i) {
            build_catalogue(files, true);
            auto t = Clock::now();
            for (int k = 0; k < kDisks / 2; ++k) table_pass();
            pass_ms += ms_since(t);
            t = Clock::now();
            purge_dups();
            purge_ms += ms_since(t);
            if (c.disk_count != kDisks / 2) {
                std::fprintf(stderr, "purge left %u disks\n", c.disk_count);
                return 1;
            }
        }
        std::printf(
            "purge of %d of %d disks over %d files: %.2f ms per run; %d passes over the file "
            "table: %.2f ms; ratio %.2f\n",
            kDisks / 2, kDisks, files, purge_ms / purge_runs, kDisks / 2, pass_ms / purge_runs,
            purge_ms / pass_ms);
        if (files == kFiles)
            bench::summary_row("purge 150 of 300 disks vs 150 passes over the files",
                               purge_ms / purge_runs, pass_ms / purge_runs, "ms", 2.0);
    }
    return 0;
}
