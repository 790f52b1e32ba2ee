// Damaged and foreign images: each damage gives its critical error, and no image,
// however broken, crashes, hangs or is read outside its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "support/fat_fixtures.h"

namespace tv::platform {
namespace {

using test::fat_image;

class FatImageDamage : public ::testing::Test {
  protected:
    void SetUp() override { install_guard(); }
    void TearDown() override { remove_guard(); }

    static bool list_ok(Volume& v, const char* dir) {
        std::vector<FoundEntry> entries;
        return v.list(dir, entries);
    }
    static bool read_ok(Volume& v, const char* path) {
        auto file = v.open(path, OpenMode::Read);
        std::string bytes;
        return file != nullptr && test::read_all(*file, bytes);
    }
};

TEST_F(FatImageDamage, EachDamageGivesItsCriticalError) {
    struct Case {
        const char* image;
        const char* what;
        std::function<bool(Volume&)> attempt;
        int error;
    } cases[] = {
        // \ZLAST's cluster lies beyond the end of the cut image.
        {"trunc144.img", "list ZLAST", [](Volume& v) { return list_ok(v, "ZLAST"); },
         kSectorNotFound},
        {"trunc144.img", "read ZLAST\\LAST.TXT",
         [](Volume& v) { return read_ok(v, "ZLAST\\LAST.TXT"); }, kSectorNotFound},
        // \A\B\C is \A again.
        {"loopdir.img", "list A\\B\\C", [](Volume& v) { return list_ok(v, "A\\B\\C"); },
         kGeneralFailure},
        {"loopdir.img", "list A\\B\\C\\B", [](Volume& v) { return list_ok(v, "A\\B\\C\\B"); },
         kGeneralFailure},
        {"loopfat.img", "read LOOP.BIN", [](Volume& v) { return read_ok(v, "LOOP.BIN"); },
         kGeneralFailure},
        {"loopfat.img", "list CHAIN", [](Volume& v) { return list_ok(v, "CHAIN"); },
         kGeneralFailure},
    };
    for (const Case& c : cases) {
        auto v = open_fat_image(fat_image(c.image));
        ASSERT_NE(v, nullptr) << c.image;
        clear_critical_error();
        EXPECT_FALSE(c.attempt(*v)) << c.image << ": " << c.what;
        EXPECT_EQ(critical_error_code(), c.error + 1) << c.image << ": " << c.what;
    }
}

// Around the damage, the rest of each disk reads as usual.
TEST_F(FatImageDamage, UndamagedPartsStillRead) {
    auto cut = open_fat_image(fat_image("trunc144.img"));
    auto loop = open_fat_image(fat_image("loopdir.img"));
    auto chain = open_fat_image(fat_image("loopfat.img"));
    ASSERT_TRUE(cut && loop && chain);
    VolumeLabel label;
    EXPECT_TRUE(cut->label(label));
    EXPECT_TRUE(list_ok(*cut, "GAMES\\DOOM"));
    EXPECT_TRUE(read_ok(*cut, "GAMES\\DOOM\\DOOM.EXE"));
    EXPECT_TRUE(list_ok(*loop, "A\\B"));
    EXPECT_TRUE(read_ok(*loop, "A\\B\\FILE.TXT"));
    EXPECT_TRUE(read_ok(*chain, "GOOD.TXT"));
    EXPECT_EQ(critical_error_code(), 0);
}

// A walk that enters every directory a listing names ends at the looping entry.
TEST_F(FatImageDamage, WalkOfLoopingTreeEnds) {
    auto v = open_fat_image(fat_image("loopdir.img"));
    ASSERT_NE(v, nullptr);
    test::WalkedTree tree = test::walk_tree(*v);
    EXPECT_FALSE(tree.capped);
    EXPECT_EQ(tree.dirs.size(), 3u);  // the root, A and A\B
    EXPECT_EQ(tree.failed, std::vector<std::string>{"A\\B\\C"});
    EXPECT_EQ(critical_error_code(), kGeneralFailure + 1);
}

TEST_F(FatImageDamage, ForeignFilesAreUnknownMedia) {
    test::FatScratchDir dir;
    std::string floppy = test::read_host_file(fat_image("disk144.img"));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short", "not a disk"},
        {"zeros", std::string(1474560, '\0')},
        {"text", std::string(368640, 'x')},
        // A boot sector whose sector size is 0.
        {"bad-bpb", floppy.substr(0, 11) + std::string(2, '\0') + floppy.substr(13)},
        // A 360K early-floppy media byte on a 720K image.
        {"wrong-size", std::string(512, '\0') + "\xFD\xFF\xFF" + std::string(737280 - 515, '\0')},
    };
    for (const Case& c : cases) {
        std::string path = dir.path(c.name);
        test::write_host_file(path, c.bytes);
        clear_critical_error();
        EXPECT_EQ(open_fat_image(path), nullptr) << c.name;
        EXPECT_EQ(critical_error_code(), kUnknownMedia + 1) << c.name;
    }
    // No image at all: as an empty drive.
    for (const std::string& path : {dir.path("missing.img"), dir.path("")}) {
        clear_critical_error();
        EXPECT_EQ(open_fat_image(path), nullptr) << path;
        EXPECT_EQ(critical_error_code(), kDriveNotReady + 1) << path;
    }
}

// Every cut of the 360K image: a cut in the boot sector leaves no file system, any
// other cut loses what lies beyond it ("Sector not found") and nothing else.
TEST_F(FatImageDamage, EveryTruncationOfASmallImage) {
    const std::string full = test::read_host_file(fat_image("disk360.img"));
    auto whole = open_fat_image(fat_image("disk360.img"));
    ASSERT_NE(whole, nullptr);
    const test::WalkedTree good = test::walk_tree(*whole);
    ASSERT_TRUE(good.failed.empty());

    test::FatScratchDir dir;
    std::string path = dir.path("cut.img");
    std::vector<size_t> cuts = {0, 1, 511, 512, 513, 1024, full.size() - 1};
    for (size_t at = 1536; at < full.size(); at += full.size() / 40) cuts.push_back(at);
    for (size_t cut : cuts) {
        test::write_host_file(path, full.substr(0, cut));
        clear_critical_error();
        auto v = open_fat_image(path);
        if (cut < 512) {
            EXPECT_EQ(v, nullptr) << cut;
            EXPECT_EQ(critical_error_code(), kUnknownMedia + 1) << cut;
            continue;
        }
        ASSERT_NE(v, nullptr) << cut;
        test::WalkedTree tree = test::walk_tree(*v);
        for (const auto& [name, entries] : tree.dirs) {
            EXPECT_EQ(test::describe(entries), test::describe(good.dirs.at(name)))
                << "cut at " << cut << ": " << name;
        }
        for (const auto& [name, bytes] : tree.files) {
            EXPECT_TRUE(bytes == good.files.at(name)) << "cut at " << cut << ": " << name;
        }
        bool complete = tree.dirs.size() == good.dirs.size() && tree.files == good.files;
        EXPECT_EQ(critical_error_code(), complete ? 0 : kSectorNotFound + 1) << "cut at " << cut;
    }
}

// Where a floppy keeps its FAT and directories: the FAT copies and the root area from
// the boot sector, and the first cluster of every subdirectory.
std::vector<std::pair<size_t, size_t>> metadata_ranges(const std::string& image, Volume& v,
                                                       const test::WalkedTree& tree) {
    auto field = [&](size_t at, size_t n) { return size_t{test::le_at(image, at, n)}; };
    size_t bps = field(0x0B, 2), spc = field(0x0D, 1), reserved = field(0x0E, 2);
    size_t fats = field(0x10, 1), root_entries = field(0x11, 2), spf = field(0x16, 2);
    size_t fat_start = reserved * bps, root_start = fat_start + fats * spf * bps;
    size_t data_start = root_start + root_entries * 32;
    std::vector<std::pair<size_t, size_t>> ranges = {{fat_start, data_start}};
    for (const auto& [dir, entries] : tree.dirs) {
        uint32_t cluster;
        if (!dir.empty() && fat_directory_cluster(v, dir, cluster)) {
            size_t at = data_start + (cluster - 2) * spc * bps;
            ranges.push_back({at, at + spc * bps});
        }
    }
    return ranges;
}

// Random bytes in the FAT and the directories, or in the boot sector's parameter
// block: the walk ends, fails only with the errors of damaged disks, and every file
// it reads is as long as its entry says.
TEST_F(FatImageDamage, RandomBytesInFatDirectoriesAndBootSector) {
    struct Case {
        const char* image;
        int rounds;
        bool boot_sector;  // else the FAT and the directories
    } cases[] = {
        {"disk360.img", 300, false}, {"disk144.img", 60, false}, {"disk144.img", 100, true}};
    test::FatScratchDir dir;
    std::mt19937 rng(1994);
    for (const Case& c : cases) {
        const std::string full = test::read_host_file(fat_image(c.image));
        auto whole = open_fat_image(fat_image(c.image));
        ASSERT_NE(whole, nullptr);
        std::vector<std::pair<size_t, size_t>> ranges = {{0x0B, 0x3E}};
        if (!c.boot_sector) ranges = metadata_ranges(full, *whole, test::walk_tree(*whole));
        std::string path = dir.path("flipped.img");
        for (int round = 0; round < c.rounds; ++round) {
            std::string bytes = full;
            int flips = std::uniform_int_distribution<int>(1, 8)(rng);
            for (int i = 0; i < flips; ++i) {
                auto [from, to] =
                    ranges[std::uniform_int_distribution<size_t>(0, ranges.size() - 1)(rng)];
                size_t at = std::uniform_int_distribution<size_t>(from, to - 1)(rng);
                bytes[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
            }
            test::write_host_file(path, bytes);
            clear_critical_error();
            auto v = open_fat_image(path);
            if (v == nullptr) {
                EXPECT_TRUE(c.boot_sector) << c.image << " round " << round;
                EXPECT_EQ(critical_error_code(), kUnknownMedia + 1);
                continue;
            }
            test::WalkedTree tree = test::walk_tree(*v);
            VolumeLabel label;
            DiskSpace space;
            v->label(label);
            v->space(space);
            EXPECT_FALSE(tree.capped) << c.image << " round " << round;
            uint16_t code = critical_error_code();
            EXPECT_TRUE(code == 0 || code == kSectorNotFound + 1 || code == kGeneralFailure + 1)
                << c.image << " round " << round << ": critical error " << code - 1;
            for (const auto& [dir_path, entries] : tree.dirs) {
                for (const FoundEntry& e : entries) {
                    std::string name = dir_path.empty() ? e.name : dir_path + "\\" + e.name;
                    auto file = tree.files.find(name);
                    if (file != tree.files.end()) {
                        EXPECT_EQ(file->second.size(), e.size) << c.image << " round " << round;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tv::platform
