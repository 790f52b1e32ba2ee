// Loading and saving a full catalogue (16383 files with 1023-character comments and
// categories, 16383 subdirectories, 300 disks) inside this process, and the memory
// the loaded catalogue takes.  The program against cat, both as processes, is in
// bench_whole_process; here the times show where the work goes.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

using namespace tv;
using Clock = std::chrono::steady_clock;

namespace {

// Builds a large catalogue directly in the tables, writes it out with write_catalog and reads it
// back with load_database, keeping the fastest time of each. The settings that size the tables
// have to be set before allocate_tables, and fill_catalogue needs those tables. The save loop
// leaves one database file, which the load loop reads and whose size gives both MB/s figures. The
// catalogue of the last load stays in memory, and the printed counts and heap use come from it.
constexpr uint16_t kFiles = 16383, kSubdirs = 16383, kDisks = 300;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void fill_catalogue() {
    Catalog& c = catalog();
    std::string comment(1023, 'c'), category(64, 'k');
    for (uint16_t d = 0; d < kDisks; ++d) {
        DiskRecord& r = c.disk_table[d];
        std::snprintf(r.name, sizeof r.name, "DISK%07u", d);
        r.total_bytes = 1457664;
    }
    c.disk_count = kDisks;
    // Entry 0 is not written here, so 16382 paths are made while subdir_count still counts 16383.
    for (uint16_t s = 1; s < kSubdirs; ++s) {
        // Spreads the entries evenly and in order: s = 54 gives 16200 / 16383 = 0, s = 55 gives
        // 16500 / 16383 = 1, and the last, 16382, gives 299. The uint16_t operands are promoted to
        // int, so the product, at most 4,914,600, does not overflow.
        c.subdir_disks[s] = static_cast<uint32_t>(s * kDisks / kSubdirs);
        c.subdir_paths[s] = mem::copy_text(("\\DIR" + std::to_string(s) + "\\SUB").c_str());
    }
    c.subdir_count = kSubdirs;
    for (uint16_t f = 0; f < kFiles; ++f) {
        FileRecord& r = c.file_table[f];
        std::snprintf(r.name, sizeof r.name, "F%07u", f);
        std::strcpy(r.ext, "TXT");
        r.disk = static_cast<uint32_t>(f * kDisks / kFiles);
        r.size = f;
        r.comment = mem::copy_text(comment.c_str());
        r.category = mem::copy_text(category.c_str());
    }
    c.file_count = kFiles;
}

}  // namespace

int main() {
    platform::set_terminal(std::make_unique<platform::HeadlessTerminal>());
    reset_screen();
    settings().max_files = kFiles + 1;
    settings().max_subdirs = kSubdirs;
    settings().max_disks = kDisks;
    settings().max_comment_length = 1023;
    if (!allocate_tables()) return 1;
    fill_catalogue();

    std::string dir =
        std::filesystem::temp_directory_path() / ("tallyvol-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string db = dir + "/FULL.DIR";

    // Best of five runs each, so that a busy machine disturbs the times less.
    double save_ms = 1e9, load_ms = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        auto f = platform::open_file(db, platform::OpenMode::Write);
        // A failed open or write skips the rest, and a failing close counts as a failed save.
        bool ok = f && write_catalog(*f) && f->close();
        save_ms = std::min(save_ms, since(start));
        if (!ok) return 1;
    }
    auto bytes = std::filesystem::file_size(db);
    int64_t before = 0;
    for (int run = 0; run < 5; ++run) {
        free_catalog();
        make_root();
        // Read after the old catalogue is freed and the root made again, so the difference printed
        // at the end is what the last load added.
        before = mem::used_bytes();
        auto* t = static_cast<platform::HeadlessTerminal*>(&platform::terminal());
        // Clearing drops keys an earlier run left unread, so each load finds exactly four spaces
        // waiting.
        t->clear_input();
        for (int i = 0; i < 4; ++i) t->push_key(' ');
        auto start = Clock::now();
        load_database(db, false);
        load_ms = std::min(load_ms, since(start));
    }

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("database of %u files, %u subdirectories, %u disks: %.1f MB\n",
                catalog().file_count, catalog().subdir_count, catalog().disk_count, bytes / 1e6);
    // Bytes / 1e3 / ms is MB/s: 20,000,000 bytes in 10 ms give 20000 / 10 = 2000.
    std::printf("save %8.1f ms (%.0f MB/s)\n", save_ms, bytes / 1e3 / save_ms);
    std::printf("load %8.1f ms (%.0f MB/s)\n", load_ms, bytes / 1e3 / load_ms);
    // On Linux ru_maxrss is in kilobytes, and its peak covers the whole process, filling and
    // saving included.
    std::printf("loaded catalogue: %.1f MB on the program's heap; peak resident size %.1f MB\n",
                (mem::used_bytes() - before) / 1e6, usage.ru_maxrss / 1e3);
    std::filesystem::remove_all(dir);
    return 0;
}
