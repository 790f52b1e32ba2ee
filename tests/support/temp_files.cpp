/*
 * Wraps host files and process limits so that a test leaves nothing behind: each constructor
 * changes something and its destructor puts it back. The free functions read and write whole files
 * in binary, so line ends stay as they are.
 */
#include "temp_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv::test {

DiskFullAfter::DiskFullAfter(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    // Ignored before the limit is set, since the signal's default action ends the process. Only
    // the soft limit is lowered, so it may be raised again without privileges.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFullAfter::~DiskFullAfter() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tallyvol-test-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away the folder's permissions, which would stop the removal. The error
    // code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> printed_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\n\r\nb" gives "a", "" and "b"; an empty line counts.
    for (size_t end = bytes.find("\r\n"); end != std::string::npos;
         start = end + 2, end = bytes.find("\r\n", start))
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace tv::test
