// Indexing speed of the whole run: a host tree of 16,000 files in 600 directories
// (made in a temporary folder) against GNU find listing the same tree, and a full
// 1.44 MB disk image (made with mtools) against `mdir -/ -a` listing it.  Each
// run is the indexing menu's "Start Indexing" through a headless console; the
// ratios are ours over theirs, so below 1 is faster.
//
//   bench_indexing [ROUNDS]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopDirs = 20, kSubDirs = 29;  // 20 + 20 * 29 = 600 directories
constexpr int kFiles = 16000;

std::string make_temp_dir() {
    std::string pattern = "/tmp/tvbench.XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void write_file(const std::string& path, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

// The host tree: names as people give them, in lower case, so every DOS name is
// looked up without regard to case.
std::string make_tree() {
    std::string root = make_temp_dir();
    std::vector<std::string> dirs;
    for (int t = 1; t <= kTopDirs; ++t) {
        char top[32];
        std::snprintf(top, sizeof top, "/project%02d", t);
        dirs.push_back(root + top);
        mkdir(dirs.back().c_str(), 0755);
        for (int s = 1; s <= kSubDirs; ++s) {
            char sub[32];
            std::snprintf(sub, sizeof sub, "/part%02d", s);
            dirs.push_back(root + top + sub);
            mkdir(dirs.back().c_str(), 0755);
        }
    }
    for (int f = 0; f < kFiles; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%04d.%s", f, f % 3 ? "txt" : "dat");
        write_file(dirs[static_cast<size_t>(f) % dirs.size()] + name, static_cast<size_t>(f % 97));
    }
    return root;
}

// A 1.44 MB image filled with 170 files of 8 KB in 17 directories.
std::string make_image(const std::string& dir) {
    std::string image = dir + "/full144.img";
    std::string src = dir + "/src";
    mkdir(src.c_str(), 0755);
    for (int d = 0; d < 17; ++d) {
        std::string sub = src + "/dir" + std::to_string(d);
        mkdir(sub.c_str(), 0755);
        for (int f = 0; f < 10; ++f) write_file(sub + "/f" + std::to_string(f) + ".bin", 8192);
    }
    std::string make = "MTOOLS_SKIP_CHECK=1 mformat -C -f 1440 -v FULL -i '" + image +
                       "' :: && MTOOLS_SKIP_CHECK=1 mcopy -s -i '" + image + "' '" + src +
                       "'/* :: ";
    if (std::system((make + ">/dev/null 2>&1").c_str()) != 0) return {};
    return image;
}

// The console and tables of an indexing run, once.
tv::platform::HeadlessTerminal& set_up() {
    auto t = std::make_unique<tv::platform::HeadlessTerminal>();
    tv::platform::HeadlessTerminal& ref = *t;
    tv::platform::set_terminal(std::move(t));
    tv::reset_settings();
    tv::Settings& s = tv::settings();
    s.max_files = 16384;
    s.max_subdirs = 1000;
    s.max_disks = 10;
    tv::allocate_tables();
    s.method = tv::kMethodVga;
    tv::set_screen_method(tv::kMethodVga, 80, 25);
    return ref;
}

// Seconds of the fastest of the rounds of indexing the disk in drive A.
double index_drive(tv::platform::HeadlessTerminal& term, const char* keys, int rounds,
                   uint16_t& files) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        tv::free_catalog();
        tv::make_root();
        term.type(keys);
        auto start = Clock::now();
        tv::diskadd(tv::IndexMode::Normal);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        files = tv::catalog().disk_count ? tv::catalog().disk_table[0].files : 0;
    }
    return best;
}

// Seconds of the fastest run of a shell command, or -1 when it fails.
double run_best(const std::string& command, int rounds) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    tv::platform::HeadlessTerminal& term = set_up();

    std::string tree = make_tree();
    if (tree.empty()) return 1;
    // A tree is indexed when it has settled, not while it is being written: the host
    // layer keeps directories' names only once they have not changed for a moment.
    sleep(3);
    tv::platform::map_drive('A', tree);
    uint16_t files = 0;
    // 16,000 files and an .ID entry per directory would pass the largest file table.
    tv::settings().make_id_entries = 0;
    double ours = index_drive(term, " Ebench\r\r", rounds, files);
    double find = run_best("find '" + tree + "' -printf '%s %t %p\\n' >/dev/null", rounds);
    std::printf("host tree        %d files in %d directories (%u catalogued)\n", kFiles,
                kTopDirs * (kSubDirs + 1), files);
    std::printf("indexing         %10.1f ms (best of %d)\n", ours * 1e3, rounds);
    if (find > 0) {
        std::printf("find -printf     %10.1f ms\n", find * 1e3);
        std::printf("ratio            %10.2f (goal 1.5 or less)\n", ours / find);
    }

    std::string image = make_image(tree);
    if (image.empty()) {
        std::printf("image            mtools not available\n");
    } else {
        tv::platform::map_drive('A', image);
        int image_rounds = rounds * 20;
        tv::settings().make_id_entries = 1;
        double ours_image = index_drive(term, " \r", image_rounds, files);
        double mdir = run_best(
            "MTOOLS_SKIP_CHECK=1 mdir -/ -a -i '" + image + "' :: >/dev/null 2>&1", image_rounds);
        std::printf("1.44 MB image    %u files catalogued\n", files);
        std::printf("indexing         %10.3f ms (best of %d)\n", ours_image * 1e3, image_rounds);
        if (mdir > 0) {
            std::printf("mdir -/ -a       %10.3f ms\n", mdir * 1e3);
            std::printf("ratio            %10.2f (goal below 1)\n", ours_image / mdir);
        }
    }
    tv::platform::unmap_all_drives();
    std::system(("rm -rf '" + tree + "'").c_str());
    return 0;
}
