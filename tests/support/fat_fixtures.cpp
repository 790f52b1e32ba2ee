/*
 * Host-side plumbing for disk-image tests: scratch directories, whole-file reads and writes, shell
 * commands with captured output, and a recursive walk that turns a volume into maps keyed by DOS
 * path. walk_tree starts walk_dir at the root; walk_dir lists a directory, recurses into
 * subdirectories and pulls file bytes through read_all, filling one shared WalkedTree. A directory
 * or file that cannot be read is noted in that tree and the walk goes on.
 */
#include "support/fat_fixtures.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tv::test {

namespace fs = std::filesystem;

std::string fat_image(const std::string& name) {
    return std::string(TV_FIXTURES_DIR) + "/images/" + name;
}

FatScratchDir::FatScratchDir() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and
    // afterwards it holds the real directory name.
    std::string pattern = (fs::temp_directory_path() / "tv-fat-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
}

FatScratchDir::~FatScratchDir() {
    std::error_code ec;
    // Read-only copies must not stop the clean-up.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
}

std::string FatScratchDir::copy(const std::string& from, const std::string& name) const {
    std::string to = path(name);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
}

std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_host_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t le_at(const std::string& bytes, size_t at, size_t n) {
    uint32_t v = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: bytes 34 12
    // with n = 2 give 0x12, then 0x1234. at() throws when the range runs past the end.
    for (size_t i = n; i > 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i - 1));
    return v;
}

bool have_program(const std::string& name) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ec;
        // An empty PATH element stands for the current directory. The regular-file test is needed
        // because a directory can pass the X_OK check too.
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string run_command(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int rc = pclose(pipe);
    // pclose answers a wait status, not the exit code; a shell ended by a signal has no exit code
    // and is reported as -1.
    if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            // Closes the quoted run, adds an escaped quote and opens a new run: it's becomes
            // 'it'\''s'.
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

bool read_all(platform::FileBackend& file, std::string& out) {
    out.clear();
    char buf[3000];  // not a multiple of any cluster size
    for (;;) {
        int64_t n = file.read(buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

namespace {

void walk_dir(platform::Volume& volume, const std::string& dir, size_t max_dirs, WalkedTree& tree) {
    // Checked before the directory is listed, so dirs never grows past max_dirs. Directories that
    // loop back on themselves give a longer path each time, and this count is what ends them.
    if (tree.dirs.size() >= max_dirs) {
        tree.capped = true;
        return;
    }
    std::vector<platform::FoundEntry> entries;
    if (!volume.list(dir, entries)) {
        tree.failed.push_back(dir);
        return;
    }
    tree.dirs[dir] = entries;
    for (const platform::FoundEntry& e : entries) {
        // The root is "", so its entries get no leading backslash.
        std::string path = dir.empty() ? e.name : dir + "\\" + e.name;
        if ((e.attrib & platform::kAttrDirectory) != 0) {
            walk_dir(volume, path, max_dirs, tree);
            continue;
        }
        std::unique_ptr<platform::FileBackend> file = volume.open(path, platform::OpenMode::Read);
        std::string bytes;
        if (file == nullptr || !read_all(*file, bytes)) {
            // A file that fails midway is recorded by path only; the bytes read so far are
            // dropped.
            tree.failed.push_back(path);
        } else {
            tree.files[path] = bytes;
        }
    }
}

}  // namespace

WalkedTree walk_tree(platform::Volume& volume, size_t max_dirs) {
    WalkedTree tree;
    walk_dir(volume, "", max_dirs, tree);
    return tree;
}

std::vector<std::string> describe(const std::vector<platform::FoundEntry>& entries) {
    std::vector<std::string> lines;
    for (const platform::FoundEntry& e : entries) {
        char line[80];
        // Undoes the packing of dos_date and dos_time: date 6974 is 13 << 9 | 9 << 5 | 30, printed
        // as 1993-09-30.
        snprintf(line, sizeof line, "%s %02X %04d-%02d-%02d %02d:%02d:%02d %u", e.name, e.attrib,
                 1980 + (e.date >> 9), (e.date >> 5) & 15, e.date & 31, e.time >> 11,
                 (e.time >> 5) & 63, (e.time & 31) * 2, static_cast<unsigned>(e.size));
        lines.push_back(line);
    }
    return lines;
}

uint16_t dos_date(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

uint16_t dos_time(int hour, int minute, int second) {
    // Seconds are stored halved, so an odd one rounds down: 59 is kept as 29 and comes back from
    // describe as 58.
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace tv::test
