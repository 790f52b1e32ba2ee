// ISO 9660 images as CD-ROM drives: the names of each kind of image, dates, sizes,
// label and space, reading files, refusing writes, and damage as critical errors.
// The images are made by tests/fixtures/iso/make_iso_images.sh (genisoimage and
// xorriso).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog_fixture.h"
#include "platform/critical_error.h"
#include "platform/dos_files.h"
#include "platform/dos_time.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/iso/iso_image.h"

namespace tv::platform {
namespace {

std::string iso_fixture(const std::string& name) {
    return std::string(TV_FIXTURES_DIR) + "/iso/" + name;
}

std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Listed {
    std::string name;
    bool directory;
    uint32_t size;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Listed& l) {
    return os << l.name << (l.directory ? " <DIR>" : "") << " " << l.size;
}

class IsoImage : public ::testing::Test {
  protected:
    void SetUp() override { install_guard(); }
    void TearDown() override {
        remove_guard();
        unmap_all_drives();
    }
    // DIR of a directory on drive D.
    static std::vector<Listed> dir(const std::string& path) {
        std::vector<Listed> out;
        DirSearch search;
        FoundEntry e;
        for (bool more = search.first("D:\\" + path + "*.*", kAttrDirectory, e); more;
             more = search.next(e))
            if (e.name[0] != '.') out.push_back({e.name, (e.attrib & kAttrDirectory) != 0, e.size});
        return out;
    }
    static FoundEntry entry(const std::string& spec) {
        DirSearch search;
        FoundEntry e;
        EXPECT_TRUE(search.first(spec, kAttrDirectory, e)) << spec;
        return e;
    }
};

TEST_F(IsoImage, EachKindOfImageGivesItsNames) {
    struct Case {
        const char* image;
        std::vector<Listed> root;
        const char* label;
    } cases[] = {
        // ISO 9660 names lose their version; genisoimage made the long name 8.3 itself.
        {"plain.iso",
         {{"DEEP", true, 0},
          {"DOCS", true, 0},
          {"LONG_FIL.TEX", false, 5000},
          {"UPPER.TXT", false, 6}},
         "PLAINDISC  "},
        // Joliet and Rock Ridge names are long names: their DOS names are made from them.
        {"joliet.iso",
         {{"DEEP", true, 0},
          {"LONGFI~1.TEX", false, 5000},
          {"UPPER.TXT", false, 6},
          {"DOCS", true, 0}},
         "JOLIETDISC "},
        // In the order of the ISO 9660 names the Rock Ridge names stand beside.
        {"rock.iso",
         {{"DEEP", true, 0},
          {"DOCS", true, 0},
          {"FAR.TXT", false, 4},
          {"FUTURE.TXT", false, 7},
          {"LONGFI~1.TEX", false, 5000},
          {"UPPER.TXT", false, 6}},
         "ROCK RIDGE "},  // the first eleven characters of the identifier
    };
    for (const Case& c : cases) {
        map_drive('D', iso_fixture(c.image));
        EXPECT_EQ(dir(""), c.root) << c.image;
        VolumeLabel label;
        ASSERT_TRUE(read_volume_label(4, label)) << c.image;
        EXPECT_STREQ(label.name, c.label) << c.image;
        // Nothing is free on a CD; the total is the volume space.
        DiskSpace space;
        ASSERT_EQ(disk_space(4, space), SpaceAnswer::Ok) << c.image;
        EXPECT_EQ(space.available_clusters, 0) << c.image;
        uint64_t total =
            uint64_t{space.total_clusters} * space.sectors_per_cluster * space.bytes_per_sector;
        EXPECT_EQ(total, bytes_of(iso_fixture(c.image)).size()) << c.image;
    }
}

TEST_F(IsoImage, DatesAndTheDeepTree) {
    map_drive('D', iso_fixture("rock.iso"));
    auto local = [](int y, int mo, int d, int h, int mi, int s) {
        struct tm t {};
        t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d;
        t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
        return dos_stamp(timegm(&t));  // the images were made in UTC
    };
    struct Case {
        const char* spec;
        DosStamp stamp;
    } cases[] = {
        {"D:\\UPPER.TXT", local(2024, 6, 30, 12, 0, 0)},
        {"D:\\DOCS\\README~1.TXT", local(2001, 2, 3, 4, 5, 6)},
        {"D:\\FUTURE.TXT", local(2040, 7, 1, 8, 30, 0)},  // after 2038
        {"D:\\FAR.TXT", {dos_date(2107, 12, 31), dos_time(23, 59, 58)}},
    };
    for (const Case& c : cases) {
        FoundEntry e = entry(c.spec);
        EXPECT_EQ(e.date, c.stamp.date) << c.spec;
        EXPECT_EQ(e.time, c.stamp.time) << c.spec;
    }
    EXPECT_EQ(dir("DEEP\\LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6\\LEVEL7\\LEVEL8\\LEVEL9\\"),
              (std::vector<Listed>{{"BOTTOM.TXT", false, 7}}));
}

// The whole tree against isoinfo's listing (genisoimage's own reader): the same
// number of files and directories, the same file sizes, directory by directory in
// the order of the walk.  isoinfo reads plain names with -l, Joliet with -J, Rock
// Ridge with -R.
struct Tree {
    std::vector<std::vector<uint32_t>> directories;  // file sizes, sorted, per directory
    size_t subdirectories = 0;
};

Tree isoinfo_tree(const std::string& image, const char* names) {
    Tree t;
    std::string command = "isoinfo -l " + std::string(names) + " -i '" + image + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return t;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string l(line);
        if (l.rfind("Directory listing of ", 0) == 0) {
            t.directories.emplace_back();
        } else if (l.size() > 40 && !t.directories.empty()) {
            std::string name = l.substr(l.find("]  ") + 3);
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            if (name == "." || name == "..") continue;
            if (l[0] == 'd')
                ++t.subdirectories;
            else
                t.directories.back().push_back(static_cast<uint32_t>(std::stoul(l.substr(30, 16))));
        }
    }
    pclose(pipe);
    for (auto& d : t.directories) std::sort(d.begin(), d.end());
    std::sort(t.directories.begin(), t.directories.end());
    return t;
}

void volume_tree(Volume& v, const std::string& path, Tree& t) {
    std::vector<FoundEntry> entries;
    ASSERT_TRUE(v.list(path, entries)) << path;
    t.directories.emplace_back();
    size_t mine = t.directories.size() - 1;
    for (const FoundEntry& e : entries) {
        if (e.attrib & kAttrDirectory) {
            ++t.subdirectories;
            volume_tree(v, path + e.name + "\\", t);
        } else {
            t.directories[mine].push_back(e.size);
        }
    }
}

TEST_F(IsoImage, TheTreeIsWhatIsoinfoLists) {
    if (access("/usr/bin/isoinfo", X_OK) != 0) GTEST_SKIP() << "isoinfo is not installed";
    for (auto [image, names] : {std::pair{"plain.iso", ""},
                                {"joliet.iso", "-J"},
                                {"rock.iso", "-R"},
                                {"archives.iso", "-R"}}) {
        Tree expected = isoinfo_tree(iso_fixture(image), names);
        ASSERT_FALSE(expected.directories.empty()) << image;
        auto volume = open_iso_image(iso_fixture(image));
        ASSERT_NE(volume, nullptr) << image;
        Tree got;
        volume_tree(*volume, "", got);
        for (auto& d : got.directories) std::sort(d.begin(), d.end());
        std::sort(got.directories.begin(), got.directories.end());
        EXPECT_EQ(got.subdirectories, expected.subdirectories) << image;
        EXPECT_EQ(got.directories, expected.directories) << image;
    }
}

TEST_F(IsoImage, FilesReadAndNothingIsWritten) {
    map_drive('D', iso_fixture("joliet.iso"));
    auto file = open_file("D:\\DOCS\\README~1.TXT", OpenMode::Read);
    ASSERT_NE(file, nullptr);
    char text[64] = {};
    EXPECT_EQ(file->read(text, sizeof text), 30u);
    EXPECT_STREQ(text, "Read me first, then the rest.\n");
    // A read that crosses sectors: the 5000-byte file, from 2000 on.
    auto long_file = open_file("D:\\LONGFI~1.TEX", OpenMode::Read);
    ASSERT_NE(long_file, nullptr);
    ASSERT_TRUE(long_file->seek(2000, SEEK_SET));
    std::vector<char> rest(4000);
    EXPECT_EQ(long_file->read(rest.data(), rest.size()), 3000u);
    EXPECT_EQ(std::string(rest.data(), 3000), std::string(3000, 'x'));

    clear_critical_error();
    EXPECT_EQ(open_file("D:\\NEW.TXT", OpenMode::Write), nullptr);
    EXPECT_EQ(critical_error_code(), kWriteProtect + 1);
    clear_critical_error();
    EXPECT_FALSE(create_volume_label(4, "NEW LABEL  "));
    EXPECT_EQ(critical_error_code(), kWriteProtect + 1);
    EXPECT_FALSE(remove_file("D:\\UPPER.TXT"));
}

TEST_F(IsoImage, IsRecognisedByItsDescriptorNotItsName) {
    test::TempDir dir;
    std::vector<uint8_t> iso = bytes_of(iso_fixture("plain.iso"));
    test::write_bytes(dir.file("disc.img"), std::string(iso.begin(), iso.end()));
    EXPECT_TRUE(is_iso9660_image(dir.file("disc.img")));
    iso[16 * 2048 + 1] = 'X';
    test::write_bytes(dir.file("other.iso"), std::string(iso.begin(), iso.end()));
    EXPECT_FALSE(is_iso9660_image(dir.file("other.iso")));
    map_drive('D', dir.file("disc.img"));
    EXPECT_EQ(IsoImage::dir("").size(), 4u);
}

// The sector of a directory entry named name (ISO 9660 name) in the image, and
// where its record starts.
size_t record_of(const std::vector<uint8_t>& iso, const std::string& name) {
    for (size_t i = 33; i + name.size() < iso.size(); ++i)
        if (iso[i - 1] == name.size() && std::equal(name.begin(), name.end(), iso.begin() + i))
            return i - 33;
    return 0;
}

void set_extent(std::vector<uint8_t>& iso, size_t record, uint32_t lsn) {
    for (int b = 0; b < 4; ++b) {
        iso[record + 2 + b] = static_cast<uint8_t>(lsn >> (8 * b));  // little-endian
        iso[record + 9 - b] = static_cast<uint8_t>(lsn >> (8 * b));  // big-endian
    }
}

TEST_F(IsoImage, DamageIsACriticalError) {
    test::TempDir dir;
    std::vector<uint8_t> plain = bytes_of(iso_fixture("plain.iso"));
    size_t docs = record_of(plain, "DOCS");
    size_t deep = record_of(plain, "DEEP");
    ASSERT_TRUE(docs && deep);
    uint32_t root = plain[16 * 2048 + 156 + 2] | plain[16 * 2048 + 156 + 3] << 8;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* list;
        int error;
    };
    std::vector<Case> cases;
    // A cut image: the directories' sectors are gone, and so are the files'.
    cases.push_back({"cut", {plain.begin(), plain.begin() + 30 * 2048}, "DOCS\\", kSectorNotFound});
    cases.push_back({"cut root", {plain.begin(), plain.begin() + 32 * 2048}, "", kSectorNotFound});
    // DOCS is the root again: a loop.
    std::vector<uint8_t> loop = plain;
    set_extent(loop, docs, root);
    cases.push_back({"loop", loop, "DOCS\\", kGeneralFailure});
    // DEEP's extent lies beyond the image.
    std::vector<uint8_t> far = plain;
    set_extent(far, deep, 0x00FFFFFF);
    cases.push_back({"far extent", far, "", kSectorNotFound});

    for (const Case& c : cases) {
        test::write_bytes(dir.file("damaged.iso"), std::string(c.bytes.begin(), c.bytes.end()));
        auto volume = open_iso_image(dir.file("damaged.iso"));
        ASSERT_NE(volume, nullptr) << c.what;
        clear_critical_error();
        std::vector<FoundEntry> entries;
        EXPECT_FALSE(volume->list(c.list, entries)) << c.what;
        EXPECT_EQ(critical_error_code(), c.error + 1) << c.what;
    }
}

// Every cut at a sector boundary and random byte changes: the image either lists
// or fails with a recorded error; nothing crashes or reads outside its buffers.
TEST_F(IsoImage, HostileImagesEndCleanly) {
    test::TempDir dir;
    std::mt19937 random(20261220);
    for (const char* image : {"plain.iso", "joliet.iso", "rock.iso"}) {
        const std::vector<uint8_t> whole = bytes_of(iso_fixture(image));
        std::vector<std::vector<uint8_t>> variants;
        for (size_t cut = 0; cut < whole.size(); cut += 2048 / 4)
            variants.emplace_back(whole.begin(), whole.begin() + static_cast<long>(cut));
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> bytes = whole;
            // Changes from the descriptors on, where the descriptors and the
            // directories lie.
            const size_t from = 16 * 2048;
            for (int i = 0; i < 4; ++i)
                bytes[from + random() % (bytes.size() - from)] ^=
                    static_cast<uint8_t>(1 + random() % 255);
            variants.push_back(std::move(bytes));
        }
        for (const auto& bytes : variants) {
            test::write_bytes(dir.file("hostile.iso"), std::string(bytes.begin(), bytes.end()));
            auto volume = open_iso_image(dir.file("hostile.iso"));
            if (!volume) continue;
            // Walk the whole tree, as the indexing walk does.
            std::vector<std::string> pending = {""};
            int listed = 0;
            while (!pending.empty() && listed < 200) {
                std::string path = pending.back();
                pending.pop_back();
                clear_critical_error();
                std::vector<FoundEntry> entries;
                if (!volume->list(path, entries)) {
                    EXPECT_NE(critical_error_code(), 0) << image << ": " << path;
                    continue;
                }
                ++listed;
                for (const FoundEntry& e : entries)
                    if (e.attrib & kAttrDirectory) pending.push_back(path + e.name + "\\");
            }
        }
    }
}

}  // namespace
}  // namespace tv::platform
