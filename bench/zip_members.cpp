// Reading the member lists of 1,000 ZIP archives of 50 members each: the ZIP
// reader against `zipinfo -1` and `lsar` on the same files.  The archives are
// made with zip in a temporary folder first.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/names.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times three ways of listing the members of the same ZIP archives and prints the seconds with
// ratios to the first. The archives are made in a temporary folder named after the process id,
// then the terminal, the screen and a small catalogue are set up before the catalogue's own reader
// is timed. Each timed step is a callable that reports success, and a failure turns into a
// negative time, which drops the row of a peer or sets the exit status.
constexpr int kArchives = 1000;
constexpr int kMembers = 50;
constexpr int kRounds = 5;

// The command goes through the shell, so its timings include starting one. A program that isn't
// installed gives a nonzero status and so false.
bool shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

bool make_archives(const fs::path& dir) {
    fs::create_directories(dir / "src");
    for (int m = 0; m < kMembers; ++m) {
        std::FILE* f =
            std::fopen((dir / "src" / ("MEMBER" + std::to_string(m) + ".TXT")).c_str(), "w");
        if (!f) return false;
        for (int line = 0; line <= m; ++line) std::fprintf(f, "line %d of member %d\n", line, m);
        std::fclose(f);
    }
    return shell("cd '" + dir.string() + "' && for i in $(seq 1 " + std::to_string(kArchives) +
                 "); do zip -q -X A$i.ZIP src/* || exit 1; done");
}

// A catalogue with room for one archive and its members at a time.
void set_up_catalog() {
    tv::Catalog& c = tv::catalog();
    // 58 records: one for the archive, 50 for its members and 7 to spare.
    c.max_files = kMembers + 8;
    c.max_disks = c.max_subdirs = 4;
    c.file_table =
        static_cast<tv::FileRecord*>(tv::mem::alloc_huge(sizeof(tv::FileRecord) * c.max_files));
    c.disk_table =
        static_cast<tv::DiskRecord*>(tv::mem::alloc_huge(sizeof(tv::DiskRecord) * c.max_disks));
    c.subdir_disks =
        static_cast<uint32_t*>(tv::mem::alloc_cleared(c.max_subdirs, 2, sizeof(uint32_t)));
    c.subdir_paths = static_cast<char**>(tv::mem::alloc_cleared(c.max_subdirs, 2, sizeof(char*)));
    c.subdir_long_paths = static_cast<char**>(tv::mem::alloc_huge(sizeof(char*) * c.max_subdirs));
    tv::make_root();
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of rounds runs of what.
template <typename F>
double best_time(F what, int rounds = kRounds) {
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        // A failed round gives up at once, since a time for incomplete work would mean nothing.
        // Callers therefore test for a result above 0.
        if (!what()) return -1;
        best = std::min(best, seconds_since(start));
    }
    return best;
}

}  // namespace

int main() {
    const fs::path dir =
        fs::temp_directory_path() / ("tallyvol-bench-zip-" + std::to_string(::getpid()));
    if (!shell("command -v zip >/dev/null") || !make_archives(dir)) {
        std::fprintf(stderr, "zip_members: cannot make the archives (is zip installed?)\n");
        fs::remove_all(dir);
        return 1;
    }
    tv::platform::set_terminal(std::make_unique<tv::platform::HeadlessTerminal>());
    tv::set_screen_method(tv::kMethodDos, 80, 25);
    set_up_catalog();
    const std::string search_spec = dir.string() + "/*.*";
    size_t members = 0;

    double ours = best_time([&] {
        members = 0;
        for (int i = 1; i <= kArchives; ++i) {
            tv::Catalog& c = tv::catalog();
            // Starting again at record 0 keeps the small table sufficient: two archives would need
            // 102 records.
            c.file_count = 0;
            std::string name = "A" + std::to_string(i) + ".ZIP";
            tv::FileRecord& archive = tv::file_at(0);
            // Clears what the archive before left in this record.
            archive = tv::FileRecord{};
            tv::split_name_ext(name.c_str(), archive.name, archive.ext);
            tv::add_file();
            tv::zipadd(search_spec.c_str(), name.c_str(), tv::kSwitchYes);
            // Less the archive's own record, so 51 records count as 50 members.
            members += c.file_count - 1u;
        }
        // A round counts only if it found all 50,000 members.
        return members == size_t{kArchives} * kMembers;
    });
    // unzip reads a quoted wildcard itself, so one process lists every archive.
    double zipinfo =
        best_time([&] { return shell("zipinfo -1 '" + dir.string() + "/*.ZIP' >/dev/null 2>&1"); });
    // lsar lists the archive of its first argument only: one process per archive,
    // run once over a sample and counted per archive.
    constexpr int kLsarSample = 20;
    // Stays negative without lsar, which leaves its row out. Otherwise the sample's time is
    // multiplied by 1000 / 20, so 0.8 s is reported as 40 s; a failed run gives -50 and is left
    // out too.
    double lsar = -1;
    if (shell("command -v lsar >/dev/null"))
        lsar = best_time(
                   [&] {
                       return shell("cd '" + dir.string() + "' && for i in $(seq 1 " +
                                    std::to_string(kLsarSample) +
                                    "); do lsar A$i.ZIP || exit 1; done >/dev/null");
                   },
                   1) *
               kArchives / kLsarSample;

    std::printf("member lists of %d ZIP archives, %d members each\n", kArchives, kMembers);
    std::printf("  zipadd       %8.3f s  best of %d  (%zu members)\n", ours, kRounds, members);
    if (zipinfo > 0)
        std::printf("  zipinfo -1   %8.3f s  best of %d  ratio to zipadd %6.1f  (one process)\n",
                    zipinfo, kRounds, zipinfo / ours);
    if (lsar > 0)
        std::printf(
            "  lsar         %8.3f s  for all, from %d  ratio to zipadd %6.1f  (a process per "
            "archive)\n",
            lsar, kLsarSample, lsar / ours);
    tv::release_catalog_tables();
    fs::remove_all(dir);
    // Only the catalogue's reader decides the status; a missing peer is no failure.
    return ours > 0 ? 0 : 1;
}
