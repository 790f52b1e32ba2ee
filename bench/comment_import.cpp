// Importing comments into a full catalogue of 16383 files: a list of 100000
// lines (every catalogued name, some of them many times, and names that match
// nothing) read with "Import comments", against one sort of the catalogue by
// name and extension, which the importer's name index needs anyway.  The goal
// is at most three times the sort.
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
#include "comments/comment_import.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/sorting/sort_spec.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFiles = 16383, kDisks = 300, kLines = 100000;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const char* const kExts[] = {"TXT", "DOC", "ZIP", "EXE", "COM", "GIF", "DAT", "BAS"};

// Names as a catalogue holds them: starting with any letter or digit, each on
// about three disks.
void file_name(unsigned n, char name[9], const char** ext) {
    static const char kFirst[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned k = n % 5000;
    std::snprintf(name, 9, "%c%06u", kFirst[(k * 31u) % 36], k);
    *ext = kExts[n % 8];
}

void build_catalogue() {
    using namespace tv;
    Settings& s = settings();
    s.max_files = kFiles + 1;
    s.max_disks = kDisks + 1;
    s.max_subdirs = kDisks + 1;
    if (!allocate_tables()) {
        std::fprintf(stderr, "tables could not be allocated\n");
        std::exit(1);
    }
    Catalog& c = catalog();
    const int per_disk = kFiles / kDisks + 1;
    for (int i = 0; i < kFiles; ++i) {
        int d = i / per_disk;
        if (static_cast<uint32_t>(d) >= c.disk_count) {
            std::snprintf(c.disk_table[c.disk_count].name, 12, "DISK%-7d", d);
            c.disk_count++;
        }
        FileRecord& f = c.file_table[c.file_count++];
        const char* ext;
        file_name(static_cast<unsigned>(i * 7919u), f.name, &ext);
        std::strcpy(f.ext, ext);
        f.disk = static_cast<uint32_t>(d);
    }
}

// Name in columns 1-8, extension 10-12, the description from column 14.
std::string write_list(const char* dir) {
    std::string path = std::string(dir) + "/FILES.BBS";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    for (int i = 0; i < kLines; ++i) {
        char name[9];
        const char* ext;
        if (i % 10 == 9) {
            std::fprintf(f, "NOSUCH%02d ZZZ  a file of no disk\n", i % 100);
            continue;
        }
        file_name(static_cast<unsigned>(i * 7919u), name, &ext);
        std::fprintf(f, "%-8s %s  Description number %d of the list\n", name, ext, i);
    }
    std::fclose(f);
    return path;
}

}  // namespace

int main() {
    using namespace tv;
    platform::HeadlessTerminal& term = bench::start_headless_console();
    build_catalogue();
    Catalog& c = catalog();

    char dir[] = "/tmp/tallyvol-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string list = write_list(dir);

    // Paired runs, a sort and an import each, so that both meet the same load of
    // the (shared) machine; the medians are compared.
    const int kRuns = 21;
    std::vector<double> sorts, imports;
    for (int i = 0; i < kRuns; ++i) {
        set_sort_keys(kImportSortKeys);
        for (uint32_t k = 0; k < c.file_count; ++k)
            c.subset[k] = static_cast<uint32_t>((k * 7919u) % c.file_count);
        c.subset_count = c.file_count;
        auto t = Clock::now();
        sort_indices(c.subset, c.subset_count, compare_files);
        sorts.push_back(ms_since(t));

        // Each run starts from a catalogue without comments, as the first did.
        for (uint32_t k = 0; k < c.file_count; ++k) replace_text(file_at(k).comment, nullptr);
        // Every answer at its default but the replace question; no second pass.
        term.type(list + "\r\rN\r\r\r\r\rY\r");
        t = Clock::now();
        tvimport();
        imports.push_back(ms_since(t));
        term.clear_input();
    }
    const double sort_ms = median(sorts), import_ms = median(imports);
    std::printf("sort of %d files by name and extension: %.2f ms\n", kFiles, sort_ms);
    std::printf("import of %d lines into %d files: %.2f ms\n", kLines, kFiles, import_ms);
    tv::bench::summary_row("import 100,000 lines into 16,383 files vs name sort", import_ms,
                           sort_ms, "ms", 3.0);
    std::remove(list.c_str());
    std::remove(dir);
    return 0;
}
