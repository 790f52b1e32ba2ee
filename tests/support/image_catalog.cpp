/*
 * Gives the image reader tests a tiny catalog with one file in it, and a scratch directory for
 * picture bytes. ImageCatalog resets the program-wide catalog, allocates its tables and adds the
 * file; run_image_reader then calls a reader and picks up the category text of the last file. As
 * the catalog is shared, one ImageCatalog has to be gone before the next is made.
 */
#include "image_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "catalog/catalog.h"
#include "core/names.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv::test {
namespace {

constexpr uint16_t kFiles = 4, kSubdirs = 4, kDisks = 2;

}  // namespace

std::string pictures_dir() {
    return std::string(TV_FIXTURES_DIR) + "/pictures/";
}

ImageCatalog::ImageCatalog(const char* name, const char* category) {
    reset_catalog();
    Catalog& c = catalog();
    c.file_table = static_cast<FileRecord*>(mem::alloc_huge(kFiles * sizeof(FileRecord)));
    c.disk_table = static_cast<DiskRecord*>(mem::alloc_huge(kDisks * sizeof(DiskRecord)));
    c.subdir_disks = static_cast<uint32_t*>(mem::alloc_cleared(kSubdirs, 2, sizeof(uint32_t)));
    c.subdir_paths = static_cast<char**>(mem::alloc_cleared(kSubdirs, 4, sizeof(char*)));
    c.subdir_long_paths = static_cast<char**>(mem::alloc_huge(sizeof(char*) * kSubdirs));
    c.subset = static_cast<uint32_t*>(mem::alloc_cleared(kFiles, 2, sizeof(uint32_t)));
    // These limits have to agree with the table sizes allocated above; change both through the
    // constants.
    c.subset_capacity = kFiles;
    c.max_files = kFiles;
    c.max_subdirs = kSubdirs;
    c.max_disks = kDisks;
    EXPECT_TRUE(make_root());

    FileRecord& f = file_at(0);
    // Gives the fields defined values first, so set_category does not hand replace_text a leftover
    // category pointer.
    f = FileRecord{};
    split_name_ext(name, f.name, f.ext);
    f.disk = c.disk_count;
    set_category(category);
    EXPECT_EQ(add_file(), 0);
}

ImageCatalog::~ImageCatalog() {
    release_catalog_tables();
}

std::string ImageCatalog::category() const {
    const char* text = file_at(0).category;
    return text ? text : "";
}

void ImageCatalog::set_category(const char* text) {
    EXPECT_TRUE(replace_text(file_at(0).category, text));
}

std::string run_image_reader(ArchiveReader reader, const std::string& dir, const char* name) {
    // The directory goes in as a file mask, so dir must end with a slash, as the result of
    // pictures_dir does.
    reader((dir + "*.*").c_str(), name, kSwitchYes);
    const char* text = file_at(static_cast<uint32_t>(catalog().file_count - 1)).category;
    return text ? text : "";
}

ImageScratchDir::ImageScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tv-images-XXXXXX").string();
    // mkdtemp writes the final name into its argument, so it gets a writable copy with a closing
    // NUL.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // The fatal gtest macros return from the function and cannot be used in a constructor, so the
    // failure is only recorded.
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "cannot make a scratch directory";
    dir_ = std::string(buf.data()) + "/";
}

ImageScratchDir::~ImageScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ImageScratchDir::write(const char* name, const std::vector<uint8_t>& bytes, size_t n) const {
    // A new file each time: truncating one in place makes some file systems (ext4)
    // flush it to the disk on close, thousands of times over.
    std::error_code ec;
    std::filesystem::remove(dir_ + name, ec);
    std::ofstream out(dir_ + name, std::ios::binary);
    // n may be less than the whole, which lets a test write a picture cut short; it must not
    // exceed bytes.size().
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

std::vector<uint8_t> read_fixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing fixture fails the test here but still returns, with an empty vector.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tv::test
