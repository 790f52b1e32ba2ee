// What the user waits for, measured as whole processes side by side with a peer
// doing the same work on the same bytes: the real `tallyvol` started with its keys
// on standard input (a pipe: the "DOS" writing method, output to /dev/null) and
// ending when the keys run out, against find, mdir and cat.  Each round runs both
// sides, in turn first, and the table gives the medians.
//
//   bench_whole_process [ROUNDS] [--no-huge] [--extended-only] [--keep]
//   bench_whole_process --bare-load FILE
//
// --no-huge leaves out the folder of 1,000,000 entries (peak memory against find),
// which takes a minute to make, and the Extended edition's million files;
// --extended-only measures those alone; --keep leaves the inputs for a look.
// TV_BENCH_TALLYVOL names another tallyvol binary to measure.
// --bare-load is the floor of any loader, run as a process of its own (below).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/size_limits.h"
#include "bench/support/db_generator.h"
#include "bench_table.h"
#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/database.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/terminal/headless_terminal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tv::bench::GoalKind;
using tv::bench::summary_row;

struct Outcome {
    double ms = 0;
    double peak_mb = 0;  // the child's peak resident size
};

// Runs a program in cwd with standard input from `in` and standard output to
// `out` (created), standard error discarded.
Outcome run(const std::vector<std::string>& args, const std::string& cwd, const std::string& in,
            const std::string& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int i = open(in.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open("/dev/null", O_WRONLY);
        if (i < 0 || o < 0 || e < 0) _exit(126);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Outcome r;
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return r;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.peak_mb = usage.ru_maxrss / 1024.0;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Side {
    std::vector<std::string> args;
    std::string in = "/dev/null", out = "/dev/null";
    std::string made;  // a file the run makes: removed before each run
};

// A peer run with its output discarded.
Side command(std::vector<std::string> args) {
    Side s;
    s.args = std::move(args);
    return s;
}

Outcome run(const Side& side, const std::string& cwd) {
    if (!side.made.empty()) fs::remove(side.made);
    return run(side.args, cwd, side.in, side.out);
}

struct Paired {
    double ours_ms, peer_ms, ours_mb, peer_mb;
};

// Both sides once per round, taking turns at going first.
Paired paired(const std::string& cwd, const Side& ours, const Side& peer, int rounds) {
    std::vector<double> a, b, am, bm;
    for (int i = 0; i < rounds; ++i) {
        Outcome x, y;
        if (i % 2 == 0) {
            x = run(ours, cwd);
            y = run(peer, cwd);
        } else {
            y = run(peer, cwd);
            x = run(ours, cwd);
        }
        a.push_back(x.ms);
        b.push_back(y.ms);
        am.push_back(x.peak_mb);
        bm.push_back(y.peak_mb);
    }
    return {median(a), median(b), median(am), median(bm)};
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void write_sized(const std::string& path, size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// Every name of a folder as an empty file, made without a process per file.
void make_empty_files(const std::string& dir, const char* format, int first, int count) {
    fs::create_directories(dir);
    char name[64];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        int fd = open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd >= 0) close(fd);
    }
}

// 16,000 files in 600 folders, named as people name them.
void make_tree(const std::string& root) {
    std::vector<std::string> dirs;
    for (int t = 1; t <= 20; ++t) {
        char top[32];
        std::snprintf(top, sizeof top, "/project%02d", t);
        dirs.push_back(root + top);
        fs::create_directories(dirs.back());
        for (int s = 1; s <= 29; ++s) {
            char sub[32];
            std::snprintf(sub, sizeof sub, "/part%02d", s);
            dirs.push_back(root + top + sub);
            fs::create_directories(dirs.back());
        }
    }
    for (int f = 0; f < 16000; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%04d.%s", f, f % 3 ? "txt" : "dat");
        write_sized(dirs[static_cast<size_t>(f) % dirs.size()] + name, static_cast<size_t>(f % 97));
    }
}

// A full 1.44 MB image: 170 files of 8 KB in 17 folders, made by mtools.
bool make_image(const std::string& dir, const std::string& image) {
    std::string src = dir + "/imagesrc";
    for (int d = 0; d < 17; ++d) {
        std::string sub = src + "/dir" + std::to_string(d);
        fs::create_directories(sub);
        for (int f = 0; f < 10; ++f) write_sized(sub + "/f" + std::to_string(f) + ".bin", 8192);
    }
    std::string make = "MTOOLS_SKIP_CHECK=1 mformat -C -f 1440 -v FULL -i '" + image +
                       "' :: && MTOOLS_SKIP_CHECK=1 mcopy -s -i '" + image + "' '" + src +
                       "'/* :: >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}

// The settings of every run: tables as large as they go (in the standard edition
// unless told), no .ID entries (16,000 files and one per folder would pass the file
// table).
void write_configuration(const std::string& path, uint32_t files = 16384, uint32_t subdirs = 16383,
                         uint32_t disks = 300) {
    tv::platform::set_terminal(std::make_unique<tv::platform::HeadlessTerminal>());
    tv::reset_screen();
    tv::apply_setting_defaults();
    tv::Settings& s = tv::settings();
    s.max_files = files;
    s.max_subdirs = subdirs;
    s.max_disks = disks;
    s.max_comment_length = 1023;
    s.make_id_entries = 0;
    tv::write_configuration_file(path);
}

// A full catalogue: 16,383 files with comments of 1,023 characters and categories,
// 16,383 folders, 300 disks; saved as path.
bool write_full_catalogue(const std::string& path) {
    tv::free_catalog();
    tv::Settings& s = tv::settings();
    s.max_files = 16384;
    s.max_subdirs = 16383;
    s.max_disks = 300;
    s.max_comment_length = 1023;
    if (!tv::allocate_tables()) return false;
    tv::Catalog& c = tv::catalog();
    std::string comment(1023, 'c'), category(64, 'k');
    for (uint16_t d = 0; d < 300; ++d) {
        std::snprintf(c.disk_table[d].name, sizeof c.disk_table[d].name, "DISK%07u", d);
        c.disk_table[d].total_bytes = 1457664;
    }
    c.disk_count = 300;
    const uint16_t subdirs = 16383;
    for (uint16_t d = 1; d < subdirs; ++d) {
        c.subdir_disks[d] = static_cast<uint16_t>(d * 300 / subdirs);
        c.subdir_paths[d] = tv::mem::copy_text(("\\DIR" + std::to_string(d) + "\\SUB").c_str());
    }
    c.subdir_count = subdirs;
    for (uint16_t f = 0; f < 16383; ++f) {
        tv::FileRecord& r = c.file_table[f];
        std::snprintf(r.name, sizeof r.name, "F%07u", f);
        std::strcpy(r.ext, "TXT");
        r.disk = static_cast<uint16_t>(f * 300 / 16383);
        r.parent = static_cast<uint16_t>(f % subdirs);
        r.size = f * 37u;
        r.date = static_cast<uint16_t>((13 << 9) | (5 << 5) | 17);
        r.time = static_cast<uint16_t>((14 << 11) | (30 << 5));
        r.comment = tv::mem::copy_text(comment.c_str());
        r.category = tv::mem::copy_text(category.c_str());
    }
    c.file_count = 16383;
    auto out = tv::platform::open_file(path, tv::platform::OpenMode::Write);
    return out && tv::write_catalog(*out) && out->close();
}

// TALLYVOL/Extended: a million empty files in 10,000 folders against find, with
// the peak memory per file record; then a catalogue of that size loaded against
// cat reading it and saved against cp copying it.
void extended_rows(const std::string& dir,
                   const std::function<Side(std::vector<std::string>, const std::string&)>& ours,
                   const std::string& index_keys) {
    write_configuration(dir + "/EXT.CNF", 1100000, 20000, 20);
    auto extended = [&](std::vector<std::string> more, const std::string& keys) {
        more.insert(more.begin(), "--extended");
        return ours(more, keys);
    };
    std::string tree = dir + "/million";
    char folder[32];
    for (int d = 0; d < 10000; ++d) {
        std::snprintf(folder, sizeof folder, "/D%04d", d);
        make_empty_files(tree + folder, "F%07d.DAT", d * 100, 100);
    }
    sleep(3);
    Paired p = paired(dir, extended({"--drive", "A=" + tree, "EXT.CNF", "NEW.DIR"}, index_keys),
                      command({"find", tree, "-printf", "%s %t %p\n"}), 3);
    summary_row("Extended: index 1,000,000 files in 10,000 folders vs find", p.ours_ms, p.peer_ms,
                "ms", 1.5);
    // The records are 1,000,000 files and 10,001 subdirectories.
    summary_row("Extended: peak RSS per file record vs 200 bytes", p.ours_mb * 1048576 / 1e6, 200,
                "B", 1.0);
    fs::remove_all(tree);

    tv::bench::GeneratedShape g;
    g.disks = 10;
    g.subdirs_per_disk = 999;
    g.files_per_dir = 100;
    g.members_per_disk = 0;
    g.id_entries = false;
    const std::string big = dir + "/BIG.DIR";
    if (tv::bench::write_generated(big, g)) {
        char work[96];
        std::snprintf(work, sizeof work, "Extended: load %u files (%.1f MB) vs cat", g.files(),
                      fs::file_size(big) / 1e6);
        Side load = extended({"EXT.CNF", "BIG.DIR"}, "");
        Paired l = paired(dir, load, command({"cat", big}), 5);
        summary_row(work, l.ours_ms, l.peer_ms, "ms", 2.0);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        Paired floor = paired(dir, command({self, "--bare-load", big}), command({"cat", big}), 5);
        summary_row("Extended: a bare loader's floor, same file, vs cat", floor.ours_ms,
                    floor.peer_ms, "ms", 2.0);
        // "Write database to disk" under the same name (the old file becomes the
        // .BAK, and the .BAK before it goes), less the load; cp writes a copy over
        // the copy of the round before, so both sides replace a file of that size.
        Side save = extended({"EXT.CNF", "BIG.DIR"}, "w\r");
        Side copy = command({"cp", big, dir + "/COPY.DIR"});
        run(save, dir);
        run(copy, dir);
        std::vector<double> own, peer;
        for (int i = 0; i < 5; ++i) {
            double w = run(save, dir).ms, c = run(copy, dir).ms, ld = run(load, dir).ms;
            own.push_back(w - ld);
            peer.push_back(c);
        }
        std::snprintf(work, sizeof work, "Extended: save %u files (less the load) vs cp",
                      g.files());
        summary_row(work, median(own), median(peer), "ms", 2.0);
    }
}

// The least any loader of an extended file must do, as a process: map the file,
// walk every record, and copy each file record's fixed fields into a table in
// fresh memory (entries of 32 bytes, texts left in the mapping as offsets).  It
// checks nothing and keeps no text, so no real loader can be faster; its ratio
// against cat says how far the kernel's clearing of fresh table pages alone is
// from cat, which allocates nothing.  Returns the exit status.
int bare_load(const char* path) {
    int fd = open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 30) return 2;
    size_t size = static_cast<size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) return 2;
    const unsigned char* p = static_cast<const unsigned char*>(map);
    const unsigned char* end = p + size;
    auto line = [&](const unsigned char* q) {
        const void* lf = std::memchr(q, '\n', static_cast<size_t>(end - q));
        return lf ? static_cast<const unsigned char*>(lf) + 1 : end;
    };
    auto u32 = [](const unsigned char* q) {
        return static_cast<uint32_t>(q[0] | q[1] << 8 | q[2] << 16 |
                                     static_cast<uint32_t>(q[3]) << 24);
    };
    if (std::memcmp(p, "TVEXTEND\n", 9) != 0) return 2;
    const unsigned char* q = line(p + 9);  // the version line
    if (end - q < 12) return 2;
    uint32_t disks = u32(q), subdirs = u32(q + 4), files = u32(q + 8);
    q += 12 + static_cast<size_t>(disks) * 28;
    for (uint32_t i = 0; i < subdirs && q < end; ++i) q = line(q + 4);
    struct Entry {
        unsigned char fixed[24];  // name, extension, date, time, size, disk, parent
        uint32_t comment, category;
    };
    size_t bytes = static_cast<size_t>(files) * sizeof(Entry);
    void* table = mmap(nullptr, bytes ? bytes : 1, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED) return 2;
    madvise(table, bytes, MADV_HUGEPAGE);
    Entry* e = static_cast<Entry*>(table);
    uint32_t kept = 0;
    for (; kept < files && end - q >= 31; ++kept) {
        std::memcpy(e[kept].fixed, q, sizeof e[kept].fixed);
        q += 29;
        uint32_t* text[2] = {&e[kept].comment, &e[kept].category};
        for (uint32_t* t : text) {
            *t = static_cast<uint32_t>(q - p);
            q = *q == 'C' ? line(q) : q + 1;
        }
    }
    return kept == files ? 0 : 1;
}

std::string tallyvol_binary() {
    if (const char* other = std::getenv("TV_BENCH_TALLYVOL")) return other;
    return TV_BUILD_DIR "/tallyvol";
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    bool huge = true, keep = false, extended_only = false;
    if (argc == 3 && std::strcmp(argv[1], "--bare-load") == 0) return bare_load(argv[2]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-huge") == 0)
            huge = false;
        else if (std::strcmp(argv[i], "--extended-only") == 0)
            extended_only = true;
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    const std::string tv = tallyvol_binary();
    setenv("MTOOLS_SKIP_CHECK", "1", 1);  // mdir on an image file, as mformat made it
    std::string dir =
        (fs::temp_directory_path() / ("tvwhole." + std::to_string(getpid()))).string();
    fs::create_directories(dir);
    write_configuration(dir + "/BENCH.CNF");
    auto ours = [&](std::vector<std::string> more, const std::string& keys) {
        Side s;
        s.args = {tv, "--no-pause"};
        s.args.insert(s.args.end(), more.begin(), more.end());
        s.in = dir + "/keys." + std::to_string(std::hash<std::string>{}(keys));
        write_text(s.in, keys);
        return s;
    };
    std::printf("whole processes, medians of %d paired rounds (%s)\n", rounds, tv.c_str());
    std::fputs(tv::bench::summary_heading(), stdout);
    // Indexing: past the new database's notice, the indexing menu, "Start Indexing",
    // the disk named by hand, then no further disk.
    const std::string index_keys = " ai Ebench\r\r";
    if (extended_only) {
        extended_rows(dir, ours, index_keys);
        if (!keep) fs::remove_all(dir);
        return 0;
    }

    // Start-up to the main menu, without and with the banner's pause.
    {
        Side fast = ours({"BENCH.CNF", "EMPTY.DIR"}, "\r");
        Side slow = fast;
        slow.args.erase(slow.args.begin() + 1);
        Paired p = paired(dir, fast, slow, std::min(rounds, 5));
        summary_row("start-up to the main menu vs with the banner pause", p.ours_ms, p.peer_ms,
                    "ms", 0.1);
    }

    {
        std::string tree = dir + "/tree";
        make_tree(tree);
        sleep(3);  // folders are read once they have settled
        Paired p = paired(dir, ours({"--drive", "A=" + tree, "BENCH.CNF", "NEW.DIR"}, index_keys),
                          command({"find", tree, "-printf", "%s %t %p\n"}), rounds);
        summary_row("index 16,000 files in 600 folders vs find -printf", p.ours_ms, p.peer_ms, "ms",
                    1.5);
    }
    for (int entries : {2000, 16000, 100000}) {
        std::string folder = dir + "/long" + std::to_string(entries);
        make_empty_files(folder, "file%d.txt", 10000, entries);
        sleep(3);
        Paired p = paired(dir, ours({"--drive", "A=" + folder, "BENCH.CNF", "NEW.DIR"}, index_keys),
                          command({"find", folder, "-printf", "%s %t %p\n"}),
                          entries > 20000 ? 5 : rounds);
        char work[96];
        std::snprintf(work, sizeof work, "index one folder of %d long names vs find", entries);
        summary_row(work, p.ours_ms, p.peer_ms, "ms", 1.5);
        std::printf("  %.2f us per entry\n", p.ours_ms * 1e3 / entries);
    }

    // A full 1.44 MB image against mdir listing it, both opening it afresh.
    std::string image = dir + "/full144.img";
    if (make_image(dir, image)) {
        Paired p = paired(dir, ours({"--drive", "A=" + image, "BENCH.CNF", "NEW.DIR"}, " ai \r"),
                          command({"mdir", "-/", "-a", "-i", image, "::"}), rounds);
        summary_row("index a full 1.44 MB image vs mdir -/ -a", p.ours_ms, p.peer_ms, "ms", 1.0,
                    GoalKind::kBelow);
    } else {
        std::printf("image: mtools not available\n");
    }

    // Loading a full catalogue at start-up against cat reading it.
    if (write_full_catalogue(dir + "/FULL.DIR")) {
        Paired p = paired(dir, ours({"BENCH.CNF", "FULL.DIR"}, ""),
                          command({"cat", dir + "/FULL.DIR"}), rounds);
        char work[96];
        std::snprintf(work, sizeof work, "load a full catalogue (%.1f MB) vs cat",
                      fs::file_size(dir + "/FULL.DIR") / 1e6);
        summary_row(work, p.ours_ms, p.peer_ms, "ms", 2.5);
    }

    // Listing every file of the full catalogue to a disk file against cat writing
    // the same bytes to a new file.
    {
        // "Select/sort/Print": every file (options, file names and sort left as they
        // are), to the disk file LIST.TXT with headers.
        Side list = ours({"BENCH.CNF", "FULL.DIR"}, "pp\r\r\rdLIST.TXT\r\r");
        list.made = dir + "/LIST.TXT";
        run(list, dir);
        if (fs::exists(list.made) && fs::file_size(list.made) > 0) {
            Side cat = command({"cat", list.made});
            cat.out = cat.made = dir + "/COPY.TXT";
            // The listing's own time: each round also starts the program to its menu
            // with the same catalogue, and that is taken off.
            Side load = ours({"BENCH.CNF", "FULL.DIR"}, "");
            std::vector<double> own, whole, peer;
            for (int i = 0; i < rounds; ++i) {
                double l = 0, w = 0, c = 0;
                if (i % 2 == 0) {
                    l = run(load, dir).ms;
                    w = run(list, dir).ms;
                    c = run(cat, dir).ms;
                } else {
                    c = run(cat, dir).ms;
                    w = run(list, dir).ms;
                    l = run(load, dir).ms;
                }
                own.push_back(w - l);
                whole.push_back(w);
                peer.push_back(c);
            }
            std::printf("  listing of %.1f MB; the whole process takes %.1f ms\n",
                        fs::file_size(list.made) / 1e6, median(whole));
            summary_row("list 16,383 files to a file (less the load) vs cat", median(own),
                        median(peer), "ms", 3.0);
        } else {
            std::printf("listing: no LIST.TXT written\n");
        }
    }

    // The walk stops at the file limit; the folder is still read whole.
    if (huge) {
        std::string folder = dir + "/huge";
        make_empty_files(folder, "entry%07d.dat", 0, 1000000);
        sleep(3);
        Paired p = paired(dir, ours({"--drive", "A=" + folder, "BENCH.CNF", "NEW.DIR"}, index_keys),
                          command({"find", folder, "-printf", "%s %t %p\n"}), 3);
        summary_row("peak memory, folder of 1,000,000 entries vs find", p.ours_mb, p.peer_mb, "MB",
                    2.0);
    }
    if (huge) extended_rows(dir, ours, index_keys);
    if (keep)
        std::printf("inputs kept in %s\n", dir.c_str());
    else
        fs::remove_all(dir);
    return 0;
}
