// Reading the committed disk images: names, attributes, dates, paths and file bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "support/fat_fixtures.h"

namespace tv::platform {
namespace {

using test::dos_date;
using test::dos_time;
using test::fat_image;

class FatImageRead : public ::testing::Test {
  protected:
    void SetUp() override { install_guard(); }
    void TearDown() override { remove_guard(); }

    static std::unique_ptr<Volume> open_image(const std::string& name) {
        std::unique_ptr<Volume> v = open_fat_image(fat_image(name));
        EXPECT_NE(v, nullptr) << name;
        return v;
    }

    static std::vector<std::string> names(Volume& v, const std::string& dir) {
        std::vector<FoundEntry> entries;
        EXPECT_TRUE(v.list(dir, entries)) << dir;
        std::vector<std::string> out;
        for (const FoundEntry& e : entries) out.push_back(e.name);
        return out;
    }

    // Both volumes hold the same directories, entries and file bytes.
    static void expect_same_tree(Volume& a, Volume& b) {
        test::WalkedTree ta = test::walk_tree(a), tb = test::walk_tree(b);
        ASSERT_EQ(ta.dirs.size(), tb.dirs.size());
        for (const auto& [path, entries] : ta.dirs) {
            EXPECT_EQ(test::describe(entries), test::describe(tb.dirs[path])) << path;
        }
        EXPECT_TRUE(ta.files == tb.files);
        EXPECT_TRUE(ta.failed.empty());
        EXPECT_TRUE(tb.failed.empty());
    }

    static const FoundEntry* find(const std::vector<FoundEntry>& entries, const char* name) {
        for (const FoundEntry& e : entries) {
            if (std::strcmp(e.name, name) == 0) return &e;
        }
        return nullptr;
    }
};

// Long-name pieces, deleted entries, "." and ".." and the label are not listed; a
// long-named file appears under its 8.3 alias; a short name stored with lower-case
// flags is upper case, as DOS sees it; a first byte 05h reads as E5h.
TEST_F(FatImageRead, ListsOnlyTheEightDotThreeEntries) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(names(*v, ""), (std::vector<std::string>{
                                 "IO.SYS", "MSDOS.SYS", "COMMAND.COM", "AUTOEXEC.BAT", "CONFIG.SYS",
                                 "DESCRIPT.ION", "README", "EMPTY.DAT", "OLD.TXT", "FUTURE.TXT",
                                 "NOTES.TXT", "\xE5.TXT", "GAMES", "DOCS", "ZLAST"}));
    EXPECT_EQ(names(*v, "DOCS"),
              (std::vector<std::string>{"PRIVATE", "LONGFI~1.TXT", "INSTAL~1.TXT", "INSTAL~2.TXT",
                                        "MANUAL~1.HTM"}));
    EXPECT_EQ(names(*v, "GAMES\\DOOM"), (std::vector<std::string>{"DOOM.EXE", "README.TXT"}));
    EXPECT_EQ(critical_error_code(), 0);
}

// The attributes, dates and times the fixture script set.
TEST_F(FatImageRead, AttributesDatesAndTimes) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    struct Case {
        const char* dir;
        const char* name;
        uint8_t attrib;
        uint16_t date, time;
    } cases[] = {
        {"", "IO.SYS", kAttrHidden | kAttrSystem | kAttrReadOnly, dos_date(1993, 9, 30),
         dos_time(6, 20, 0)},
        {"", "COMMAND.COM", kAttrArchive, dos_date(1993, 9, 30), dos_time(6, 20, 0)},
        {"", "AUTOEXEC.BAT", 0, dos_date(1994, 5, 6), dos_time(12, 0, 30)},
        {"", "DESCRIPT.ION", kAttrHidden | kAttrArchive, dos_date(1994, 5, 6), dos_time(12, 2, 0)},
        {"", "README", kAttrArchive, dos_date(1994, 5, 6), dos_time(12, 3, 58)},
        {"", "OLD.TXT", kAttrArchive, dos_date(1980, 1, 1), dos_time(0, 0, 0)},
        {"", "FUTURE.TXT", kAttrArchive, dos_date(2099, 12, 31), dos_time(23, 59, 58)},
        {"", "GAMES", kAttrDirectory, dos_date(1994, 5, 6), dos_time(7, 8, 10)},
        {"GAMES", "TETRIS.COM", 0, dos_date(1992, 1, 15), dos_time(9, 0, 0)},
        {"DOCS", "PRIVATE", kAttrDirectory | kAttrHidden, dos_date(1994, 5, 6), dos_time(7, 8, 10)},
        {"DOCS\\PRIVATE", "SECRET.TXT", kAttrSystem | kAttrArchive, dos_date(1995, 1, 2),
         dos_time(3, 8, 0)},
    };
    for (const Case& c : cases) {
        std::vector<FoundEntry> entries;
        ASSERT_TRUE(v->list(c.dir, entries)) << c.dir;
        const FoundEntry* e = find(entries, c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->attrib, c.attrib) << c.name;
        EXPECT_EQ(e->date, c.date) << c.name;
        EXPECT_EQ(e->time, c.time) << c.name;
    }
}

TEST_F(FatImageRead, LabelWithItsDateAndTime) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    VolumeLabel label;
    ASSERT_TRUE(v->label(label));
    EXPECT_STREQ(label.name, "GAMES DISK ");
    EXPECT_EQ(label.date, dos_date(1994, 5, 6));
    EXPECT_EQ(label.time, dos_time(7, 8, 10));

    auto unlabelled = open_image("disk720.img");
    ASSERT_NE(unlabelled, nullptr);
    EXPECT_FALSE(unlabelled->label(label));
    EXPECT_EQ(critical_error_code(), 0);
}

// Components are 8.3 names in any case; "." stays, ".." goes up but not above the
// root; a file cannot be gone through; long names do not name anything.
TEST_F(FatImageRead, PathLookup) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    enum Kind { File, Directory, Nothing };
    struct Case {
        const char* path;
        Kind kind;
    } cases[] = {
        {"games\\doom\\readme.txt", File},
        {"GAMES\\.\\DOOM\\..\\TETRIS.COM", File},
        {"..\\..\\COMMAND.COM", File},
        {"GAMES\\DOOM\\..\\..\\..\\README", File},
        {"DOCS\\longfi~1.txt", File},
        {"\xE5.TXT", File},
        {"", Directory},
        {"..", Directory},
        {"Games\\Doom", Directory},
        {"DOCS\\PRIVATE\\..\\PRIVATE", Directory},
        {"DOCS\\Long File Name.txt", Nothing},
        {"GAMES\\NOPE.EXE", Nothing},
        {"COMMAND.COM\\X", Nothing},
        {"COMMAND.COM\\.", Nothing},
        {"NOWHERE", Nothing},
    };
    for (const Case& c : cases) {
        std::vector<FoundEntry> entries;
        EXPECT_EQ(v->list(c.path, entries), c.kind == Directory) << c.path;
        EXPECT_EQ(v->open(c.path, OpenMode::Read) != nullptr, c.kind == File) << c.path;
    }
    EXPECT_EQ(critical_error_code(), 0);
}

TEST_F(FatImageRead, FileBytesAreReadUnchanged) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    auto file = v->open("DESCRIPT.ION", OpenMode::Read);
    ASSERT_NE(file, nullptr);
    std::string bytes;
    ASSERT_TRUE(test::read_all(*file, bytes));
    EXPECT_EQ(bytes,
              "command.com Command interpreter\nREADME Read this first\r\nold.txt Oldest "
              "file\r\nnotes.txt Lower-case name\n");
    EXPECT_EQ(file->size(), static_cast<int64_t>(bytes.size()));

    auto empty = v->open("EMPTY.DAT", OpenMode::Read);
    ASSERT_NE(empty, nullptr);
    char c;
    EXPECT_EQ(empty->read(&c, 1), 0);
}

// DOOM.EXE lies in two pieces around the hole a deleted file left.  Pieces of any
// length and seeks anywhere give the same bytes as one read.
TEST_F(FatImageRead, PiecesAndSeeksAgreeWithOneRead) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    auto file = v->open("GAMES\\DOOM\\DOOM.EXE", OpenMode::Read);
    ASSERT_NE(file, nullptr);
    const int64_t size = file->size();
    ASSERT_GT(size, 20000);
    std::string whole(static_cast<size_t>(size) + 10, '\0');
    ASSERT_EQ(file->read(whole.data(), whole.size()), size);
    whole.resize(static_cast<size_t>(size));

    for (size_t piece : {1, 7, 511, 512, 513, 4096}) {
        ASSERT_TRUE(file->seek(0));
        std::string pieces, buf(piece, '\0');
        int64_t n;
        while ((n = file->read(buf.data(), piece)) > 0)
            pieces.append(buf, 0, static_cast<size_t>(n));
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(pieces == whole) << "pieces of " << piece;
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i) {
        int64_t at = std::uniform_int_distribution<int64_t>(0, size)(rng);
        size_t len = std::uniform_int_distribution<size_t>(0, 3000)(rng);
        std::string buf(len, '\0');
        ASSERT_TRUE(file->seek(at));
        int64_t n = file->read(buf.data(), len);
        ASSERT_EQ(n, std::min<int64_t>(static_cast<int64_t>(len), size - at));
        EXPECT_TRUE(buf.substr(0, static_cast<size_t>(n)) ==
                    whole.substr(static_cast<size_t>(at), static_cast<size_t>(n)))
            << "at " << at;
    }
    // Past the end: the end of the file, not an error.
    char c;
    ASSERT_TRUE(file->seek(size + 100000));
    EXPECT_EQ(file->read(&c, 1), 0);
    EXPECT_FALSE(file->seek(-1));
    EXPECT_EQ(file->write("x", 1), -1);
}

// Nothing but the label is ever written to an image: files cannot be created,
// changed, removed or renamed, as on a write-protected disk.
TEST_F(FatImageRead, FilesAreNeverWritten) {
    test::FatScratchDir dir;
    std::string path = dir.copy(fat_image("disk360.img"), "copy.img");
    auto v = open_fat_image(path);
    ASSERT_NE(v, nullptr);
    for (OpenMode mode : {OpenMode::Write, OpenMode::ReadWrite}) {
        for (const char* name : {"COMMAND.COM", "NEW.TXT"}) {
            clear_critical_error();
            EXPECT_EQ(v->open(name, mode), nullptr) << name;
            EXPECT_EQ(critical_error_code(), kWriteProtect + 1) << name;
        }
    }
    clear_critical_error();
    EXPECT_FALSE(v->remove("COMMAND.COM"));
    EXPECT_EQ(critical_error_code(), kWriteProtect + 1);
    clear_critical_error();
    EXPECT_FALSE(v->rename("COMMAND.COM", "OTHER.COM"));
    EXPECT_EQ(critical_error_code(), kWriteProtect + 1);
    EXPECT_TRUE(test::read_host_file(path) == test::read_host_file(fat_image("disk360.img")));
}

// The first DOS floppies carry no parameter block; their size and the media byte
// at the start of the FAT tell their layout.  The blanked disk reads exactly like
// the same disk with its parameter block.
TEST_F(FatImageRead, EarlyFloppiesWithoutParameterBlock) {
    test::FatScratchDir dir;
    std::string blank360 = dir.copy(fat_image("disk360.img"), "blank360.img");
    std::string bytes = test::read_host_file(blank360);
    std::fill(bytes.begin(), bytes.begin() + 512, '\0');
    test::write_host_file(blank360, bytes);

    struct Case {
        std::string with_bpb, without_bpb;
    } cases[] = {
        {fat_image("disk160.img"), fat_image("nobpb160.img")},
        {fat_image("disk360.img"), blank360},
    };
    for (const Case& c : cases) {
        auto a = open_fat_image(c.with_bpb);
        auto b = open_fat_image(c.without_bpb);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr) << c.without_bpb;
        expect_same_tree(*a, *b);
        DiskSpace sa, sb;
        ASSERT_TRUE(a->space(sa));
        ASSERT_TRUE(b->space(sb));
        EXPECT_EQ(sa.total_clusters, sb.total_clusters);
        EXPECT_EQ(sa.available_clusters, sb.available_clusters);
        EXPECT_EQ(sa.sectors_per_cluster, sb.sectors_per_cluster);
    }
    EXPECT_EQ(critical_error_code(), 0);
}

// An image too big to be read whole is read in cached blocks, and reads the same.
TEST_F(FatImageRead, BigImageReadsLikeSmallOne) {
    test::FatScratchDir dir;
    std::string big = dir.path("big.img");
    std::string bytes = test::read_host_file(fat_image("disk144.img"));
    bytes.resize(5 * 1024 * 1024 + 123, '\0');
    test::write_host_file(big, bytes);
    auto a = open_image("disk144.img");
    auto b = open_fat_image(big);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    expect_same_tree(*a, *b);
}

TEST_F(FatImageRead, HardDiskImageUsesItsFatPartition) {
    auto v = open_image("hd16.img");
    ASSERT_NE(v, nullptr);
    VolumeLabel label;
    ASSERT_TRUE(v->label(label));
    EXPECT_STREQ(label.name, "HARDDISK   ");
    EXPECT_EQ(names(*v, ""), (std::vector<std::string>{"AUTOEXEC.BAT", "DOS"}));
    auto help = v->open("DOS\\HELP\\EDIT.HLP", OpenMode::Read);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), 17898);
    // More clusters than FAT12 can count.
    DiskSpace space;
    ASSERT_TRUE(v->space(space));
    EXPECT_GE(space.total_clusters, 4085);
}

// The walker above the volume keeps the first clusters of the directories it is
// in; they must tell directories apart and follow "." and "..".
TEST_F(FatImageRead, DirectoryClusters) {
    auto v = open_image("disk144.img");
    ASSERT_NE(v, nullptr);
    uint32_t root = 1, games = 0, doom = 0, back = 0;
    ASSERT_TRUE(fat_directory_cluster(*v, "", root));
    ASSERT_TRUE(fat_directory_cluster(*v, "GAMES", games));
    ASSERT_TRUE(fat_directory_cluster(*v, "GAMES\\DOOM", doom));
    ASSERT_TRUE(fat_directory_cluster(*v, "GAMES\\DOOM\\..\\.", back));
    EXPECT_EQ(root, 0u);
    EXPECT_GE(games, 2u);
    EXPECT_GE(doom, 2u);
    EXPECT_NE(games, doom);
    EXPECT_EQ(back, games);
    uint32_t none;
    EXPECT_FALSE(fat_directory_cluster(*v, "COMMAND.COM", none));

    struct NotFat : Volume {
        bool list(std::string_view, std::vector<FoundEntry>&) override { return true; }
        std::unique_ptr<FileBackend> open(std::string_view, OpenMode) override { return nullptr; }
        bool remove(std::string_view) override { return false; }
        bool rename(std::string_view, std::string_view) override { return false; }
        bool space(DiskSpace&) override { return false; }
        bool label(VolumeLabel&) override { return false; }
        bool write_label(const char*) override { return false; }
    } other;
    EXPECT_FALSE(fat_directory_cluster(other, "", none));
}

}  // namespace
}  // namespace tv::platform
