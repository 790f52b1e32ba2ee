// Names as the program gives them reach host files: exact names, DOS short names
// and case variants, through host paths, "~/" and a directory drive alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

const char* const kHostFiles[] = {
    "readme.txt",
    "Notes.txt",
    "notes.txt",
    "Long File Name.text",
    "Long File Nominal.text",
    "sub dir/Inner File.dat",
};

// Each file holds its own host name, so reading it tells which file was reached.
void make_tree(test::TempTree& tree, bool reverse) {
    std::vector<std::string> files(std::begin(kHostFiles), std::end(kHostFiles));
    if (reverse) std::reverse(files.begin(), files.end());
    for (const std::string& f : files) tree.file(f, f);
}

std::string read_all(std::string_view name) {
    auto f = open_file(name, OpenMode::Read);
    if (!f) return "<cannot open>";
    std::string s;
    for (int c; (c = f->getc()) != -1;) s += static_cast<char>(c);
    return s;
}

std::set<std::string> listing(std::string_view search_spec, uint8_t attrs) {
    std::set<std::string> names;
    DirSearch search;
    FoundEntry e;
    for (bool ok = search.first(search_spec, attrs, e); ok; ok = search.next(e))
        names.insert(e.name);
    return names;
}

class Names : public ::testing::Test {
  protected:
    void SetUp() override {
        make_tree(tree_, false);
        map_drive('A', tree_.root());
        if (const char* home = std::getenv("HOME")) saved_home_ = home;
        setenv("HOME", tree_.root().c_str(), 1);
    }
    void TearDown() override {
        unmap_all_drives();
        setenv("HOME", saved_home_.c_str(), 1);
    }
    test::TempTree tree_;
    std::string saved_home_;
};

TEST_F(Names, EveryFormOfANameReachesItsFile) {
    struct Row {
        const char* name;     // as a catalogue or a prompt gives it
        const char* reaches;  // the host file it must open
    };
    const Row rows[] = {
        {"readme.txt", "readme.txt"},
        {"README.TXT", "readme.txt"},
        {"notes.txt", "notes.txt"},  // an exact match wins over a case variant
        {"Notes.txt", "Notes.txt"},
        {"NOTES.TXT", "Notes.txt"},    // the DOS name of Notes.txt ...
        {"NOTES~1.TXT", "notes.txt"},  // ... and of its case twin
        {"longfi~1.tex", "Long File Name.text"},
        {"LONGFI~2.TEX", "Long File Nominal.text"},
        {"LONG FILE NAME.TEXT", "Long File Name.text"},
        {"SUBDIR~1\\INNERF~1.DAT", "sub dir/Inner File.dat"},
        {"sub dir/inner file.dat", "sub dir/Inner File.dat"},
    };
    const std::string prefixes[] = {tree_.root() + "/", tree_.root() + "\\", "~/", "A:\\"};
    for (const Row& r : rows)
        for (const std::string& prefix : prefixes)
            EXPECT_EQ(read_all(prefix + r.name), r.reaches) << prefix << r.name;
}

TEST_F(Names, ListingsGiveTheSameDosNamesOnEveryRun) {
    const std::set<std::string> files = {"README.TXT", "NOTES.TXT", "NOTES~1.TXT", "LONGFI~1.TEX",
                                         "LONGFI~2.TEX"};
    std::set<std::string> with_dirs = files;
    with_dirs.insert("SUBDIR~1");
    EXPECT_EQ(listing(tree_.root() + "/*.*", 0), files);
    EXPECT_EQ(listing("A:\\*.*", kAttrDirectory), with_dirs);
    EXPECT_EQ(listing("a:\\subdir~1\\*.*", 0), std::set<std::string>{"INNERF~1.DAT"});

    // The same names created in the opposite order get the same DOS names.
    test::TempTree again;
    make_tree(again, true);
    EXPECT_EQ(listing(again.root() + "/*.*", 0), files);
}

TEST_F(Names, NamesFollowChangesToASettledDirectory) {
    // The names of a directory left alone for two seconds are kept between
    // lookups; wait for that, so the kept names are what is tested.
    const time_t kOld = time(nullptr) - 3600;
    tree_.set_mtime("sub dir", kOld);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(read_all("A:\\SUBDIR~1\\INNERF~1.DAT"), "sub dir/Inner File.dat");

    // A change, with the old modification time put back as an unpacker would.
    tree_.file("sub dir/Inner File.bak", "second");
    tree_.set_mtime("sub dir", kOld);
    EXPECT_EQ(listing("A:\\SUBDIR~1\\*.*", 0),
              (std::set<std::string>{"INNERF~1.DAT", "INNERF~1.BAK"}));
    EXPECT_EQ(read_all("A:\\SUBDIR~1\\INNERF~1.BAK"), "second");
}

TEST_F(Names, NewFilesTakeTheNameAsGiven) {
    struct Row {
        const char* name;
        const char* host_file;  // the file that must hold the data afterwards
    };
    const Row rows[] = {
        {"A:\\Fresh File.Dat", "Fresh File.Dat"},
        {"~/sub dir/New.Txt", "sub dir/New.Txt"},
        {"A:\\SUBDIR~1\\Other.Txt", "sub dir/Other.Txt"},
        {"A:\\README.TXT", "readme.txt"},  // an existing file is overwritten, not doubled
    };
    for (const Row& r : rows) {
        auto f = open_file(r.name, OpenMode::Write);
        ASSERT_TRUE(f) << r.name;
        EXPECT_TRUE(f->puts(r.name));
        EXPECT_TRUE(f->close());
        EXPECT_EQ(tree_.read(r.host_file), r.name);
    }
    EXPECT_EQ(tree_.read("README.TXT"), "<missing>");
}

TEST_F(Names, RenameAndRemoveFindFilesTheSameWay) {
    EXPECT_TRUE(rename_file("A:\\LONGFI~1.TEX", "A:\\renamed.txt"));
    EXPECT_EQ(tree_.read("renamed.txt"), "Long File Name.text");
    EXPECT_FALSE(rename_file("A:\\RENAMED.TXT", "A:\\NOTES.TXT")) << "an existing target stays";
    EXPECT_FALSE(rename_file("A:\\RENAMED.TXT", tree_.path("x.txt"))) << "not the same drive";
    EXPECT_TRUE(remove_file(tree_.root() + "/RENAMED.TXT"));
    EXPECT_FALSE(file_exists("A:\\renamed.txt"));
    EXPECT_TRUE(file_exists("A:\\notes.txt"));
    EXPECT_FALSE(remove_file("A:\\SUBDIR~1")) << "a directory is not a file";
}

}  // namespace
}  // namespace tv::platform
