// The multi-column listing of 16383 files in 4 columns to a disk file, against the
// single-column listing of the same files to a disk file, in turn, medians of 9
// runs (goal: at most 1.5 times it, the page being composed once in memory).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/headless_console.h"
#include "bench_table.h"

#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/columns/multi_column.h"
#include "output/listing/listing.h"
#include "output/printer/printer_definition.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFiles = 16383, kDisks = 300;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Files are laid out disk by disk, so a disk's record exists before its first file. With 16383
// files and 300 disks, per_disk is 55, which makes 298 disks: 297 with 55 files and a last one
// with 48.
void build_catalogue() {
    using namespace tv;
    Settings& s = settings();
    s.max_files = kFiles + 1;
    s.max_disks = kDisks + 1;
    s.max_subdirs = 2;
    if (!allocate_tables()) {
        std::fprintf(stderr, "tables could not be allocated\n");
        std::exit(1);
    }
    Catalog& c = catalog();
    static const char* const kExts[] = {"TXT", "DOC", "ZIP", "EXE", "COM", "GIF", "DAT", "BAS"};
    unsigned seed = 1993;
    // The seed is fixed so that runs can be compared. The low bits of such a generator repeat in
    // short cycles, so the bottom 8 are shifted out before a remainder is taken.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    const int per_disk = kFiles / kDisks + 1;
    for (int i = 0; i < kFiles; ++i) {
        const int d = i / per_disk;
        // d starts at 0 and grows by at most 1 from file to file, so this test adds one record per
        // disk: file 55 is the first with d = 1.
        if (static_cast<uint32_t>(d) >= c.disk_count) {
            DiskRecord& disk = c.disk_table[c.disk_count++];
            // The number is padded with blanks to 7 places, so each name has 11 characters: DISK12
            // is followed by five blanks.
            std::snprintf(disk.name, sizeof disk.name, "DISK%-7d", d);
            disk.total_bytes = 1457664;
        }
        FileRecord& f = c.file_table[c.file_count++];
        std::snprintf(f.name, sizeof f.name, "F%07u", next() % 10000000);
        std::strcpy(f.ext, kExts[next() % 8]);
        f.size = next() % 1000000;
        f.date = dos_date(1985 + static_cast<int>(next() % 10), 1 + static_cast<int>(next() % 12),
                          1 + static_cast<int>(next() % 28));
        f.disk = static_cast<uint32_t>(d);
        if (next() % 3 == 0) f.comment = mem::copy_text("A file kept for its notes");
    }
}

long file_size(const std::string& name) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long bytes = std::ftell(f);
    std::fclose(f);
    return bytes;
}

}  // namespace

int main() {
    using namespace tv;
    platform::HeadlessTerminal& term = bench::start_headless_console();
    build_catalogue();
    Settings& s = settings();
    s.show_time = s.show_seconds = s.show_subdir = s.show_volume = 0;
    printer_definition().loaded = true;

    // mkdtemp() writes the final name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char dir[] = "/tmp/tallyvol-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string single = std::string(dir) + "/SINGLE.TXT";
    const std::string columns = std::string(dir) + "/COLUMNS.TXT";
    const int kRuns = 9;
    std::vector<double> single_ms, columns_ms;
    for (int run = 0; run < kRuns; ++run) {
        std::remove(single.c_str());
        std::remove(columns.c_str());
        // Every file, unsorted, to a disk file with headers.
        term.type("\r\rd" + single + "\r\r");
        // The keys are already waiting when the clock starts, so the time covers the dialogue and
        // the listing.
        auto t = Clock::now();
        list_files(kSelectSortPrint);
        single_ms.push_back(ms_since(t));
        term.type("4\rd" + columns + "\r\r\r\r");
        t = Clock::now();
        print_columns(kColumnListing);
        columns_ms.push_back(ms_since(t));
    }
    // Takes a copy, so the caller's runs keep their order. Of 9 values it returns index 4, with
    // four on either side.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%d files to a disk file: one column %ld bytes, four columns %ld bytes\n", kFiles,
                file_size(single), file_size(columns));
    tv::bench::summary_row("4 columns of 16,383 files to a file vs 1 column", median(columns_ms),
                           median(single_ms), "ms", 1.5);
    std::remove(single.c_str());
    std::remove(columns.c_str());
    // A directory can be removed only when it is empty, so the two files go first.
    std::remove(dir);
    return 0;
}
