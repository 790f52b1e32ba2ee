// Helpers for the disk-image tests: the committed images, scratch copies, the
// mtools programs, and a walk over a whole volume.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file.h"
#include "platform/volume.h"

namespace tv::test {

// The path of a committed image in tests/fixtures/images.
std::string fat_image(const std::string& name);

// A directory for scratch copies, removed with its contents.
class FatScratchDir {
  public:
    FatScratchDir();
    ~FatScratchDir();
    FatScratchDir(const FatScratchDir&) = delete;
    FatScratchDir& operator=(const FatScratchDir&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Copies a file here under `name`; the copy's path.
    std::string copy(const std::string& from, const std::string& name) const;

  private:
    std::string dir_;
};

std::string read_host_file(const std::string& path);
void write_host_file(const std::string& path, const std::string& bytes);

// The little-endian number of n bytes (1, 2 or 4) at offset `at` of an image's bytes.
uint32_t le_at(const std::string& bytes, size_t at, size_t n);

// Whether a program is on the PATH.
bool have_program(const std::string& name);
// Runs a shell command and answers its standard output; exit status in *status.
std::string run_command(const std::string& command, int* status = nullptr);
std::string shell_quote(const std::string& s);

// Reads a file to its end; false when a read fails.
bool read_all(platform::FileBackend& file, std::string& out);

// What a walk over a volume found: every directory reached ("" the root, then DOS
// paths like "GAMES\\DOOM") with its entries, and the bytes of every file read.
struct WalkedTree {
    std::map<std::string, std::vector<platform::FoundEntry>> dirs;
    std::map<std::string, std::string> files;
    std::vector<std::string> failed;  // directories and files that could not be read
    bool capped = false;              // stopped at max_dirs directories
};

// Lists the tree depth-first, entering each subdirectory the listing names, and
// reads every file.  Stops after max_dirs directories, so a damaged image that the
// volume did not guard cannot keep a test running.
WalkedTree walk_tree(platform::Volume& volume, size_t max_dirs = 2000);

// One line per entry, "NAME.EXT 20 1993-09-30 06:20:00 54645" (attributes in hex),
// for comparing listings with readable differences.
std::vector<std::string> describe(const std::vector<platform::FoundEntry>& entries);

// A DOS packed date and time.
uint16_t dos_date(int year, int month, int day);
uint16_t dos_time(int hour, int minute, int second);

}  // namespace tv::test
