// A temporary directory tree for host-file tests: files with given contents,
// sizes, times and permissions, removed with everything in it at the end.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace tv::test {

class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    // The host path of rel below the root ("" is the root).
    std::string path(std::string_view rel) const;

    // A file holding content; missing parent directories are made.
    void file(std::string_view rel, std::string_view content = "");
    // A sparse file of the given size.
    void sized_file(std::string_view rel, off_t size);
    void dir(std::string_view rel);
    void symlink(std::string_view rel, const std::string& target);
    void set_mtime(std::string_view rel, time_t when);
    void set_mode(std::string_view rel, mode_t mode);

    // The content of a file, or "<missing>".
    std::string read(std::string_view rel) const;

  private:
    std::string root_;
};

}  // namespace tv::test
