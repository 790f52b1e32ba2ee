// Running an image reader the way the directory walk does: a small Catalog whose
// last committed record is the picture's own, and the directory's search
// specification "<dir>/*.*" with the picture's name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "indexing/archive_frame.h"

namespace tv::test {

// The picture fixtures (made by tests/fixtures/pictures/make_pictures.sh).
std::string pictures_dir();

// A Catalog with room for a few records, the root directory, and the picture's
// record committed in slot 0 with the given category (none when null).  Released
// again on destruction.
class ImageCatalog {
  public:
    explicit ImageCatalog(const char* name, const char* category = nullptr);
    ~ImageCatalog();
    ImageCatalog(const ImageCatalog&) = delete;
    ImageCatalog& operator=(const ImageCatalog&) = delete;

    // The picture's category, "" when it has none.
    std::string category() const;
    // Puts the category back to text (none when null), as a fresh run would find it.
    void set_category(const char* text);
};

// Calls reader on dir/name (dir ends in a slash) and answers the category.
std::string run_image_reader(ArchiveReader reader, const std::string& dir, const char* name);

// A fresh directory for damaged copies of the fixtures, removed on destruction.
class ImageScratchDir {
  public:
    ImageScratchDir();
    ~ImageScratchDir();
    // The directory, ending in a slash.
    const std::string& dir() const { return dir_; }
    // Writes bytes[0..n) to dir/name.
    void write(const char* name, const std::vector<uint8_t>& bytes, size_t n) const;

  private:
    std::string dir_;
};

std::vector<uint8_t> read_fixture(const std::string& path);

}  // namespace tv::test
