// Listing 1,000 TAR.GZ archives of 50 members each through the reader, in one
// process, against `bsdtar -tf` on the same files; bsdtar starts once per archive,
// so its cost of starting (bsdtar -tf on an empty archive, as often) is also shown
// and taken off.
//
//   bench_library_archives [ARCHIVES]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "indexing/readers/reader_common.h"
#include "platform/file.h"
#include "platform/terminal/headless_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Packs one small archive, copies it under many names, and times library_members over the copies
// against shell loops that start bsdtar once per archive. The reader puts its members into the
// catalogue's file table, which is used again for each archive. A second loop over an empty
// archive measures the starts alone, and the last ratio subtracts them.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The time is returned even when the command fails; the failure is only reported on stderr.
double run(const std::string& command) {
    auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tv;
    int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    fs::path dir = fs::temp_directory_path() / ("tv-bench-tar-" + std::to_string(getpid()));
    fs::create_directories(dir / "members");
    for (int m = 0; m < 50; ++m)
        std::ofstream(dir / "members" / ("member " + std::to_string(m) + ".txt")) << "member " << m;
    std::string base = (dir / "one.tar.gz").string();
    run("tar -C '" + (dir / "members").string() + "' -czf '" + base + "' .");
    // An empty list of names read from /dev/null makes a valid archive without members.
    run("tar -czf '" + (dir / "empty.tar.gz").string() + "' -T /dev/null");
    // The upper-case .TGZ ending matters: the shell loop's *.TGZ picks up these copies but not
    // one.tar.gz or empty.tar.gz.
    for (int i = 0; i < count; ++i) fs::copy_file(base, dir / ("A" + std::to_string(i) + ".TGZ"));

    platform::set_terminal(std::make_unique<platform::HeadlessTerminal>());
    Catalog& c = catalog();
    c.max_files = 60;
    // Only this table is allocated, by hand. Its 60 records hold entry 0 and the 51 entries of one
    // archive, the "." directory and 50 files.
    c.file_table = new FileRecord[60];
    auto start = Clock::now();
    size_t members = 0;
    for (int i = 0; i < count; ++i) {
        // Going back to 1 keeps entry 0 and lets each archive overwrite the members of the one
        // before; without it the table would be full in the second archive. It also makes
        // file_count - 1 the members of this archive alone, or 0 when the file did not open.
        c.file_count = 1;
        readers::ArchiveJob job;
        job.name = "A.TGZ";
        auto file = platform::open_file((dir / ("A" + std::to_string(i) + ".TGZ")).string(),
                                        platform::OpenMode::Read);
        if (file) readers::library_members(*file, job, readers::LibraryFormat::Tar);
        members += c.file_count - 1;
    }
    double ours = seconds_since(start);
    std::string all =
        "for f in '" + dir.string() + "'/*.TGZ; do bsdtar -tf \"$f\"; done >/dev/null";
    double theirs = run(all);
    std::string empty = "for i in $(seq " + std::to_string(count) + "); do bsdtar -tf '" +
                        (dir / "empty.tar.gz").string() + "'; done >/dev/null";
    double starts = run(empty);
    std::printf(
        "%d TAR.GZ archives, %zu members: tallyvol %.0f ms in one process; "
        "bsdtar -tf %.0f ms, one process per archive (starting it on an empty "
        "archive as often: %.0f ms); ratio %.2f\n",
        count, members, ours * 1000, theirs * 1000, starts * 1000, ours / theirs);
    // Guards the division against a zero or negative divisor. With ours 500 ms, theirs 5000 and
    // starts 3000, the ratio above is 0.10 and this one 500 / 2000 = 0.25.
    if (theirs > starts)
        std::printf("ratio against bsdtar's listing alone (its starts taken off): %.2f\n",
                    ours / (theirs - starts));
    else
        std::printf("bsdtar's listing alone is within the noise of its starts\n");
    delete[] c.file_table;
    // The catalogue outlives this table, so it must not keep a pointer to the freed records.
    c.file_table = nullptr;
    fs::remove_all(dir);
    return 0;
}
