/*
 * Builds real files under a fresh temporary directory and deletes them when the TempTree goes. The
 * creating methods turn a relative path into a host path, make missing parents and throw through
 * check when a step fails, so a test does not run on with a half-built tree. set_mtime and
 * set_mode work on entries that already exist, so they come after the call that makes them.
 */
#include "support/hostfs_temp_tree.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv::test {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("temp tree: cannot " + what);
}

void make_parents(const std::string& path) {
    // The search starts at 1 to skip the leading slash, and the last component is left to the
    // caller: /tmp/a/b makes /tmp and /tmp/a. mkdir results are ignored since a parent often
    // exists already; a real failure shows up in the caller's own check.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

int allow_removal(const char* path, const struct stat* st, int type, struct FTW*) {
    // Deleting an entry needs write and search permission on its directory, which a test may have
    // taken away with set_mode.
    if (type == FTW_D || type == FTW_DNR) chmod(path, (st->st_mode & 07777) | 0700);
    return 0;
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    // Zero keeps nftw going, so one stubborn entry does not stop the rest.
    return 0;
}

}  // namespace

TempTree::TempTree() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tvhostfs.XXXXXX";
    check(mkdtemp(pattern.data()) != nullptr, "make a temporary directory");
    root_ = pattern;
}

TempTree::~TempTree() {
    nftw(root_.c_str(), allow_removal, 16, FTW_PHYS);
    // FTW_DEPTH visits contents before their directory, which can only be removed once empty.
    // FTW_PHYS keeps the walk from following links out of the tree.
    nftw(root_.c_str(), remove_entry, 16, FTW_PHYS | FTW_DEPTH);
}

std::string TempTree::path(std::string_view rel) const {
    return rel.empty() ? root_ : root_ + "/" + std::string(rel);
}

void TempTree::file(std::string_view rel, std::string_view content) {
    std::string p = path(rel);
    make_parents(p);
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    check(out.good(), "write " + p);
}

void TempTree::sized_file(std::string_view rel, off_t size) {
    file(rel);
    check(truncate(path(rel).c_str(), size) == 0, "size " + path(rel));
}

void TempTree::dir(std::string_view rel) {
    std::string p = path(rel);
    make_parents(p);
    // Unlike a parent, the directory itself must be new: dir("a/b") followed by dir("a") throws.
    check(mkdir(p.c_str(), 0755) == 0, "make directory " + p);
}

void TempTree::symlink(std::string_view rel, const std::string& target) {
    std::string p = path(rel);
    make_parents(p);
    check(::symlink(target.c_str(), p.c_str()) == 0, "link " + p);
}

void TempTree::set_mtime(std::string_view rel, time_t when) {
    struct timespec times[2] = {{when, 0}, {when, 0}};
    // Without the NOFOLLOW flag a symlink would pass the new time on to its target.
    check(utimensat(AT_FDCWD, path(rel).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0,
          "set the time of " + path(rel));
}

void TempTree::set_mode(std::string_view rel, mode_t mode) {
    check(chmod(path(rel).c_str(), mode) == 0, "set the mode of " + path(rel));
}

std::string TempTree::read(std::string_view rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace tv::test
