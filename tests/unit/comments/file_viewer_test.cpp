// The file viewer: finding the file on a folder drive, an image and a changer,
// and paging through its text on the headless screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "comments/file_viewer.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "fat_fixtures.h"
#include "fat_mtools.h"
#include "hostfs_temp_tree.h"
#include "platform/drives.h"
#include "platform/terminal/keys.h"
#include "support/archive_memory_file.h"

namespace tv {
namespace {

using test::run_mtools;
using test::shell_quote;

class FileViewerTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        platform::unmap_all_drives();
        test::make_tables(50, 10, 5);
    }
    void TearDown() override { platform::unmap_all_drives(); }

    // A disk with README.TXT in the root and GUIDE.TXT in \DOCS; the index of
    // the file asked for.
    uint16_t catalogue(const char* disk_name, bool in_docs) {
        int d = test::add_test_disk(disk_name);
        int docs = test::add_test_subdir(d, "\\DOCS");
        int root_file = test::add_test_file(d, 0, "README", "TXT");
        int docs_file = test::add_test_file(d, docs, "GUIDE", "TXT");
        return static_cast<uint16_t>(in_docs ? docs_file : root_file);
    }
    // A 160K image labelled label holding the two files.
    std::string image(const std::string& name, const char* label, const std::string& readme,
                      const std::string& guide) {
        std::string path = scratch.file(name);
        run_mtools("mformat", path, std::string("-C -f 160 -v ") + label + " ::");
        run_mtools("mmd", path, "::/DOCS");
        test::write_bytes(scratch.file("README.TXT"), readme);
        test::write_bytes(scratch.file("GUIDE.TXT"), guide);
        run_mtools("mcopy", path, shell_quote(scratch.file("README.TXT")) + " ::/README.TXT");
        run_mtools("mcopy", path, shell_quote(scratch.file("GUIDE.TXT")) + " ::/DOCS/GUIDE.TXT");
        return path;
    }
    // The rows the viewer writes, 14 to 22.
    std::vector<std::string> page() const {
        std::vector<std::string> rows;
        for (int y = 14; y <= 22; ++y) rows.push_back(row(y));
        return rows;
    }
    void view(uint16_t index, std::initializer_list<uint16_t> keys) {
        term->push_keys(keys);
        view_file(index);
        EXPECT_EQ(term->keys_left(), 0u);
    }
    test::TempDir scratch;
};

TEST_F(FileViewerTest, PathsAreBuiltFromTheDriveRootAndTheDirectory) {
    uint16_t root_file = catalogue("FLOPPY", false);
    uint16_t docs_file = static_cast<uint16_t>(root_file + 1);
    EXPECT_EQ(view_path("B:\\", root_file), "B:\\README.TXT");
    EXPECT_EQ(view_path("B:\\", docs_file), "B:\\DOCS\\GUIDE.TXT");
    int bare = test::add_test_file(0, 0, "MAKEFILE", "");
    EXPECT_EQ(view_path("A:\\", static_cast<uint16_t>(bare)), "A:\\MAKEFILE");
    file_at(static_cast<uint16_t>(bare)).parent = 40;  // damaged: outside the table
    EXPECT_EQ(view_path("A:\\", static_cast<uint16_t>(bare)), "");
}

TEST_F(FileViewerTest, FilesAreFoundOnFolderImageAndChangerDrives) {
    if (!test::have_mtools()) GTEST_SKIP() << "mtools missing";
    test::TempTree folder;
    folder.file("readme.txt", "root of the folder\n");
    folder.file("Docs/guide.txt", "guide in the folder\n");
    std::string one = image("1.img", "DISKONE", "root of one\n", "guide of one\n");
    std::string two = image("2.img", "DISKTWO", "root of two\n", "guide of two\n");
    struct Case {
        const char* name;
        std::string mapping;
        const char* disk;
        bool in_docs;
        const char* first_line;  // or the bottom line's message
    };
    const Case cases[] = {
        {"folder, root", folder.root(), "FOLDER", false, "root of the folder"},
        {"folder, subdirectory", folder.root(), "FOLDER", true, "guide in the folder"},
        {"image, root", one, "DISKONE", false, "root of one"},
        {"image, subdirectory", one, "DISKONE", true, "guide of one"},
        {"image of another disk", one, "DISKTWO", false, "Wrong disk, label is DISKONE"},
        {"changer: the image carrying the name", scratch.path() + "/*.img", "DISKTWO", true,
         "guide of two"},
        {"changer without that name: the inserted image", scratch.path() + "/*.img", "DISKSIX",
         false, "Wrong disk, label is DISKONE"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        SetUp();
        platform::map_drive('A', tc.mapping);
        uint16_t index = catalogue(tc.disk, tc.in_docs);
        bool message = std::string(tc.first_line).find("label is") != std::string::npos;
        if (message)
            view(index, {key::kEnter});
        else
            view(index, {key::kF10});
        if (message)
            EXPECT_TRUE(screen_has(tc.first_line));
        else
            EXPECT_EQ(row(14), tc.first_line);
    }
}

// A changer of CD images finds the disc carrying the name as well.
TEST_F(FileViewerTest, ChangerOfCdImages) {
    const std::string iso = std::string(TV_FIXTURES_DIR) + "/iso/";
    test::write_bytes(scratch.file("1.iso"), test::read_bytes(iso + "plain.iso"));
    test::write_bytes(scratch.file("2.iso"), test::read_bytes(iso + "joliet.iso"));
    platform::map_drive('A', scratch.path() + "/*.iso");
    int d = test::add_test_disk("JOLIETDISC");
    int f = test::add_test_file(d, 0, "UPPER", "TXT");
    view(static_cast<uint16_t>(f), {key::kF10});
    EXPECT_EQ(row(14), "upper");
}

// A host name that is no DOS name is found by the short name the walk gave it.
TEST_F(FileViewerTest, ShortNamesReachLongHostNames) {
    test::TempTree folder;
    folder.file("Docs/A long name.txt", "the long one\n");
    platform::map_drive('A', folder.root());
    int d = test::add_test_disk("FOLDER");
    int docs = test::add_test_subdir(d, "\\DOCS");
    int f = test::add_test_file(d, docs, "ALONGN~1", "TXT");
    view(static_cast<uint16_t>(f), {key::kF10});
    EXPECT_EQ(row(14), "the long one");
}

TEST_F(FileViewerTest, RefusalsAndMissingFiles) {
    test::TempTree folder;
    folder.dir("README.TXT");  // a directory where the file should be
    platform::map_drive('A', folder.root());
    uint16_t index = catalogue("FOLDER", false);
    view(index, {key::kEnter});
    EXPECT_TRUE(screen_has("File A:\\README.TXT not found"));
    int member = test::add_test_file(0, index, "INNER", "TXT", 1, dos_date(1990, 1, 1),
                                     dos_time(0, 0, 0), nullptr, nullptr, true);
    view(static_cast<uint16_t>(member), {key::kEnter});
    EXPECT_TRUE(screen_has("Sorry, viewing member of archive members not implemented"));
    // A FIFO is no file of a disk, and a file without read permission cannot be
    // read: neither is found (and nothing waits for a writer).
    std::string fifo = folder.path("PIPE.TXT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pipe = test::add_test_file(0, 0, "PIPE", "TXT");
    view(static_cast<uint16_t>(pipe), {key::kEnter});
    EXPECT_TRUE(screen_has("File A:\\PIPE.TXT not found"));
    folder.file("LOCKED.TXT", "secret");
    folder.set_mode("LOCKED.TXT", 0);
    int locked = test::add_test_file(0, 0, "LOCKED", "TXT");
    if (geteuid() != 0) {
        view(static_cast<uint16_t>(locked), {key::kEnter});
        EXPECT_TRUE(screen_has("File A:\\LOCKED.TXT not found"));
    }
}

TEST_F(FileViewerTest, PagesShowSqueezedLinesAndStopAtTheEnd) {
    test::TempTree folder;
    std::string text;
    std::string long_line;
    for (int i = 0; i < 120; ++i) long_line += static_cast<char>('a' + i % 26);
    text += long_line + "\r\n";
    text += "   two\twords  and \t blanks\n";
    for (int i = 3; i <= 12; ++i) text += "line " + std::to_string(i) + "\n";
    text += "last line without end";
    folder.file("README.TXT", text);
    platform::map_drive('A', folder.root());
    uint16_t index = catalogue("FOLDER", false);
    // 25 rows: 9 lines a page.  Page 1, page 2 (to the end), an ignored key,
    // Home (page 1 again), F10.
    term->push_keys({' ', 'x', key::kHome});
    term->push_key(key::kF10);
    view_file(index);
    EXPECT_EQ(term->keys_left(), 0u);
    // Back on the first page after Home.
    std::vector<std::string> first = page();
    EXPECT_EQ(first[0], long_line.substr(0, 79));
    EXPECT_EQ(first[1], long_line.substr(79));
    EXPECT_EQ(first[2], "two words  and  blanks");
    EXPECT_EQ(first[3], "line 3");
    EXPECT_EQ(row(24).substr(10), "HOME for top-of-file, F10 to return, any other to continue");

    // The second page, which holds the end: the rest of the page stays empty.
    SetUp();
    platform::map_drive('A', folder.root());
    index = catalogue("FOLDER", false);
    term->push_keys({' ', 'x', key::kF10});
    view_file(index);
    std::vector<std::string> second = page();
    EXPECT_EQ(second[0], "line 9");
    EXPECT_EQ(second[3], "line 12");
    EXPECT_EQ(second[4], "last line without end");
    EXPECT_EQ(second[5], "");
    EXPECT_EQ(row(24).substr(10), "At end-of-file, HOME for top-of-file or F10 to return");
}

TEST_F(FileViewerTest, StripHighBitAndUtf8Text) {
    test::TempTree folder;
    folder.file("README.TXT", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80\n");
    folder.file("HIGH.TXT", "\xc1\xc2\xc3\n");  // not UTF-8: bytes as they are
    platform::map_drive('A', folder.root());
    uint16_t index = catalogue("FOLDER", false);
    view(index, {key::kF10});
    // é is 82h in CP437; the box line C4h is a separator like the blanks around
    // it (a run of them shows as two blanks); the emoji has no CP437 form.
    EXPECT_EQ(row(14), "caf\x82  ?");
    int high = test::add_test_file(0, 0, "HIGH", "TXT");
    settings().strip_high_bit = 1;
    view(static_cast<uint16_t>(high), {key::kF10});
    EXPECT_EQ(row(14), "ABC");
}

// Lines as the viewer reads them: cut after 79 characters without losing one, a
// line of exactly 79 followed by the next (no empty line between), the last line
// without a line feed.
TEST(ViewLineTest, LinesAreCutAt79Characters) {
    const std::string x79(79, 'x'), y120(120, 'y');
    struct Case {
        const char* name;
        std::string bytes;
        bool strip;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"120 characters", y120 + "\n", false, {y120.substr(0, 79), y120.substr(79)}},
        {"exactly 79, LF", x79 + "\nnext\n", false, {x79, "next"}},
        {"exactly 79, CR LF", x79 + "\r\nnext\r\n", false, {x79, "next\r"}},
        {"exactly 79, CR alone", x79 + "\rnext", false, {x79, "\rnext"}},
        {"exactly 79 at the end", x79, false, {x79}},
        {"last line without LF", "one\ntwo", false, {"one", "two"}},
        {"strip", "\xc1\xe2\n", true, {"Ab"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto file =
            test::archive_memory_file(std::vector<uint8_t>(tc.bytes.begin(), tc.bytes.end()));
        platform::TextInput in(*file);
        std::vector<std::string> got;
        char line[80];
        while (read_view_line(line, sizeof line, in, tc.strip)) got.emplace_back(line);
        EXPECT_EQ(got, tc.lines);
    }
}

}  // namespace
}  // namespace tv
