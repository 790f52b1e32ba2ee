// The companion programs against `cat` of the same bytes: TVMERGE of two halves,
// TVSPLIT in two and TVSTAMP of a generated extended database, each timed with
// cat copying the same input bytes into a file, and the peak resident memory of
// each run at two sizes (only disk records are held, so it must not grow with the
// number of file records: both sizes have the same 1000 disks).  The ratios are
// cat's time over the program's, by the clock and by processor time (user and
// system), which a busy machine disturbs less; best of five runs each.  The
// summary rows give the program's processor time over cat's (at most 2: at
// least half of cat's throughput) and the peak memory at the larger size over
// the smaller (the same).
//
//   bench_tools_stream           1,000,000 and 5,000,000 records
//   bench_tools_stream --quick   100,000 and 500,000 records
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/support/db_generator.h"
#include "platform/script_input.h"
#include "platform/terminal/plain_terminal.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools/tvstamp/tvstamp.h"

using namespace tv;

namespace {

struct Measure {
    double seconds = 0;  // wall time
    double cpu = 0;      // user and system time of the run
    long peak_kb = 0;
    int status = -1;
};

// Runs body in a child process with its output going nowhere: wall time, peak
// resident memory and exit status.
Measure in_child(const std::function<int()>& body) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        _exit(body());
    }
    int raw = 0;
    rusage use{};
    wait4(pid, &raw, 0, &use);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    m.peak_kb = use.ru_maxrss;
    m.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return m;
}

Measure cat_into(const std::vector<std::string>& inputs, const std::string& out) {
    return in_child([&] {
        std::vector<char*> argv = {const_cast<char*>("cat")};
        for (const auto& in : inputs) argv.push_back(const_cast<char*>(in.c_str()));
        argv.push_back(nullptr);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        execvp("cat", argv.data());
        return 127;
    });
}

Measure tool(tools::ToolBody body, const std::vector<std::string>& args,
             const std::vector<std::string>& lines) {
    return in_child([&] {
        platform::set_terminal(platform::make_plain_terminal());
        platform::set_script_input(platform::make_fixed_lines(lines));
        tools::ToolRun run;
        run.pause = false;
        return body(args, run);
    });
}

uintmax_t size_of(const std::string& path) {
    return std::filesystem::file_size(path);
}

// The best of five runs (the machine may be busy with other work).
Measure best(const std::function<Measure()>& f) {
    Measure b = f();
    for (int i = 0; i < 4; ++i) {
        Measure m = f();
        if (m.cpu < b.cpu) b = m;
    }
    return b;
}

struct Row {
    std::string what;
    uint32_t records;
    Measure cat, tool;
};

void report(const char* what, uint32_t records, uintmax_t bytes, const Measure& cat,
            const Measure& t, std::vector<Row>& rows) {
    rows.push_back({what, records, cat, t});
    std::printf("%-20s %9u %11ju %7.3f %7.3f %6.2f %7.3f %7.3f %6.2f %8ld %s\n", what, records,
                bytes, cat.seconds, t.seconds, cat.seconds / t.seconds, cat.cpu, t.cpu,
                cat.cpu / t.cpu, t.peak_kb, t.status == 0 ? "" : "FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    bool full = !(argc > 1 && std::strcmp(argv[1], "--quick") == 0);
    std::string dir =
        std::filesystem::temp_directory_path() / ("tvbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string cnf = dir + "/NO.CNF";
    std::printf("%-20s %9s %11s %7s %7s %6s %7s %7s %6s %8s\n", "run", "records", "bytes", "cat s",
                "tool s", "ratio", "cat cpu", "tool cpu", "ratio", "peak KB");
    std::vector<Row> rows;
    const uint32_t per_disk_dirs = full ? 98 : 9;  // plain files per directory, 10 directories
    for (uint32_t scale : {1u, 5u}) {
        // 1000 disks at both sizes; the records per disk grow fivefold.
        bench::GeneratedShape g;
        g.disks = 1000;
        g.subdirs_per_disk = 9;
        g.files_per_dir = per_disk_dirs * scale + (scale - 1) * (full ? 2 : 1);
        g.members_per_disk = 10;
        g.standard = false;
        std::string in = dir + "/IN.DIR";
        if (!bench::write_generated(in, g)) return 1;
        bench::GeneratedShape half = g;
        half.disks = g.disks / 2;
        std::string a = dir + "/A.DIR", b = dir + "/B.DIR";
        if (!bench::write_generated(a, half)) return 1;
        half.disk_prefix = "OTHER";
        if (!bench::write_generated(b, half)) return 1;
        uint32_t records = g.files();
        std::string copy = dir + "/COPY.DIR";

        Measure cat = best([&] { return cat_into({a, b}, copy); });
        Measure t = best([&] {
            std::filesystem::remove(dir + "/OUT.DIR");
            return tool(tools::run_tvmerge, {cnf, a, b, dir + "/OUT.DIR", "", ""}, {});
        });
        report("tvmerge two halves", records, size_of(a) + size_of(b), cat, t, rows);

        cat = best([&] { return cat_into({in}, copy); });
        std::string marks(g.disks / 2, ' ');  // every other disk on the screen's order
        t = best([&] {
            std::filesystem::remove(dir + "/ONE.DIR");
            std::filesystem::remove(dir + "/TWO.DIR");
            return tool(tools::run_tvsplit, {cnf, in, dir + "/ONE.DIR", dir + "/TWO.DIR"},
                        {"", "", "", marks + "W"});
        });
        report("tvsplit in two", records, size_of(in), cat, t, rows);

        bench::GeneratedShape bare = g;
        bare.id_entries = false;
        std::string without = dir + "/BARE.DIR";
        if (!bench::write_generated(without, bare)) return 1;
        cat = best([&] { return cat_into({without}, copy); });
        t = best([&] {
            std::filesystem::remove(dir + "/ID-ADDED.DIR");
            return tool(tools::run_tvstamp, {cnf, without}, {""});
        });
        report("tvstamp", bare.files(), size_of(without), cat, t, rows);
    }
    std::filesystem::remove_all(dir);
    // Three works at two sizes: rows[i] and rows[i + 3] are the same work.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        char work[96];
        std::snprintf(work, sizeof work, "%s, %.1fM records, cpu vs cat", r.what.c_str(),
                      r.records / 1e6);
        bench::summary_row(work, r.tool.cpu * 1e3, r.cat.cpu * 1e3, "ms", 2.0);
    }
    for (size_t i = 0; i + 3 < rows.size(); ++i) {
        char work[96];
        std::snprintf(work, sizeof work, "%s peak memory, %.1fM vs %.1fM records",
                      rows[i].what.c_str(), rows[i + 3].records / 1e6, rows[i].records / 1e6);
        // Pages are counted in kilobytes; a few of them either way are the same.
        bench::summary_row(work, static_cast<double>(rows[i + 3].tool.peak_kb),
                           static_cast<double>(rows[i].tool.peak_kb), "KB", 1.05);
    }
    return 0;
}
