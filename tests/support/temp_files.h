// Temporary folders and whole-file reads and writes on the host, for tests of
// every layer.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace tv::test {

// A temporary folder removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// While it lives, a file written past `bytes` fails as on a full disk (EFBIG, no
// signal).
class DiskFullAfter {
  public:
    explicit DiskFullAfter(rlim_t bytes);
    ~DiskFullAfter();
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

  private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// Printed output (CR LF line ends) as its lines; a last line without an end too.
std::vector<std::string> printed_lines(const std::string& bytes);

}  // namespace tv::test
