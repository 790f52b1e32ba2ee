// The duplicate, unique and not-backed-up analyses on small catalogues, and one
// run through the listing menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/menu_engine.h"
#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "output/analyses/analyses.h"
#include "output/listing/listing.h"
#include "output/selection/selection.h"
#include "output/selection/selection_criteria.h"
#include "output_fixture.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

struct File {
    const char* disk;
    const char* name;  // NAME.EXT
    uint32_t size;
    int day;  // of March 1993
};

// Builds a catalogue of the files, each disk with its .ID entry, the disks in
// the order they first appear.
void build(const std::vector<File>& files) {
    test::make_tables(100, 10, 10);
    std::vector<std::string> disks;
    for (const File& f : files) {
        auto at = std::find(disks.begin(), disks.end(), f.disk);
        int d = static_cast<int>(at - disks.begin());
        if (at == disks.end()) {
            disks.push_back(f.disk);
            d = test::add_test_disk(f.disk);
            test::add_test_file(d, 0, "", "ID", 0, 0, 0, "the disk");
        }
        std::string n = f.name;
        size_t dot = n.find('.');
        test::add_test_file(d, 0, n.substr(0, dot).c_str(), n.substr(dot + 1).c_str(), f.size,
                            dos_date(1993, 3, f.day), 0);
    }
}

// The SubsetList as "NAME.EXT@DISK", sorted.
std::vector<std::string> kept() {
    std::vector<std::string> out;
    const Catalog& c = catalog();
    for (uint16_t i = 0; i < c.subset_count; ++i) {
        const FileRecord& f = file_at(subset_index(c.subset[i]));
        std::string disk = disk_of(f)->name;
        disk.erase(disk.find_last_not_of(' ') + 1);
        out.push_back(std::string(f.name) + "." + f.ext + "@" + disk);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class AnalysesTest : public test::OutputTest {
  protected:
    // Every file selected (without .ID entries), then the analysis with the two
    // matching answers (date and time, size).
    std::vector<std::string> duplicates(int mode, const std::string& answers) {
        selection_criteria().exclude_id_entries = true;
        term->type("\r" + answers);
        if (select_files(0) == 0) find_duplicates(mode);
        EXPECT_EQ(term->keys_left(), 0u);
        return kept();
    }
};

const std::vector<File> kTwoReadmes = {{"ONE", "README.TXT", 100, 3},
                                       {"TWO", "README.TXT", 100, 3}};
const std::vector<File> kReadmesOfTwoDates = {{"ONE", "README.TXT", 100, 3},
                                              {"TWO", "README.TXT", 100, 4}};
const std::vector<File> kRing = {
    {"D", "A.TXT", 10, 1}, {"D", "A.TXT", 20, 2}, {"D", "A.TXT", 10, 3}};
const std::vector<File> kRingAndB = {
    {"D", "A.TXT", 10, 1}, {"D", "A.TXT", 20, 2}, {"D", "A.TXT", 10, 3}, {"D", "B.TXT", 5, 1}};

TEST_F(AnalysesTest, DuplicatesAndUniqueFiles) {
    const std::vector<std::string> none;
    const struct {
        const char* what;
        const std::vector<File>& files;
        int mode;
        const char* answers;  // matching date and time, matching size; a key when none is kept
        std::vector<std::string> kept;
    } cases[] = {
        {"equal copies are duplicates",
         kTwoReadmes,
         kDuplicateFiles,
         "\r\r",
         {"README.TXT@ONE", "README.TXT@TWO"}},
        {"and not unique", kTwoReadmes, kUniqueFiles, "\r\r ", none},
        {"other dates with matching dates asked: unique",
         kReadmesOfTwoDates,
         kUniqueFiles,
         "\r\r",
         {"README.TXT@ONE", "README.TXT@TWO"}},
        {"other dates without: duplicates",
         kReadmesOfTwoDates,
         kDuplicateFiles,
         "n\r",
         {"README.TXT@ONE", "README.TXT@TWO"}},
        {"one file is no duplicate", {{"ONE", "SOLO.TXT", 1, 1}}, kDuplicateFiles, "\r\r ", none},
        {"one file is unique", {{"ONE", "SOLO.TXT", 1, 1}}, kUniqueFiles, "\r\r", {"SOLO.TXT@ONE"}},
        {"sizes 10 20 10 and B.TXT: the tens are not neighbours", kRingAndB, kDuplicateFiles,
         "n\r ", none},
        {"without B.TXT the ring joins the last to the first",
         kRing,
         kDuplicateFiles,
         "n\r",
         {"A.TXT@D", "A.TXT@D"}},
        {"the same ring, unique", kRing, kUniqueFiles, "n\r", {"A.TXT@D"}},
        {"sizes not asked: all three match",
         kRingAndB,
         kDuplicateFiles,
         "nn",
         {"A.TXT@D", "A.TXT@D", "A.TXT@D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.files);
        term->clear_stream();
        EXPECT_EQ(duplicates(c.mode, c.answers), c.kept);
        const std::string report =
            std::to_string(c.kept.size()) + " of these match dup/unique/backedup criteria\n";
        EXPECT_NE(test::strip_controls(shown()).find(report), std::string::npos);
    }
}

TEST_F(AnalysesTest, FilesNotBackedUp) {
    const std::vector<File> files = {
        {"WORK", "SAME.TXT", 1, 5},  {"SAVE1", "SAME.TXT", 1, 5},   // copy of the same date
        {"WORK", "OLDER.TXT", 1, 5}, {"SAVE1", "OLDER.TXT", 1, 4},  // only an older copy
        {"WORK", "NEWER.TXT", 1, 5}, {"SAVE1", "NEWER.TXT", 1, 6},  // a newer copy
        {"WORK", "ALONE.TXT", 1, 5}, {"SAVE1", "ELSE.TXT", 1, 5},
    };
    const struct {
        const char* disk;
        const char* typed;  // the disk name, the option list, and any key after
        int result;
        std::vector<std::string> kept;
    } cases[] = {
        {"WORK", "WORK\r\r", 0, {"ALONE.TXT@WORK", "OLDER.TXT@WORK"}},
        {"Work", "work\r\r", 0, {"ALONE.TXT@Work", "OLDER.TXT@Work"}},  // letter case ignored
        {"WORK", "SAVE1\r\r", 0, {"ELSE.TXT@SAVE1", "NEWER.TXT@SAVE1"}},
        {"WORK", "WOR*\r ", 1, {}},
        {"WORK", "\r", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<File> named = files;
        for (File& f : named)
            if (std::string(f.disk) == "WORK") f.disk = c.disk;
        build(named);
        catalog().subset_count = 0;
        selection_criteria().exclude_id_entries = true;
        term->type(c.typed);
        EXPECT_EQ(find_unbacked(), c.result);
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(kept(), c.kept);
    }
    EXPECT_NE(shown().find("Disk not found in database"), std::string::npos);
}

// A record on a disk number past the disk table (kept by the loader) takes part
// by its name like any other and never stands for the checked disk.
TEST_F(AnalysesTest, ARecordOfNoDisk) {
    build({{"ONE", "README.TXT", 100, 3}, {"TWO", "README.TXT", 100, 3}});
    file_at(3).disk = 40;  // TWO's README.TXT
    selection_criteria().exclude_id_entries = true;
    term->type("\r\r\r");
    ASSERT_EQ(select_files(0), 0);
    find_duplicates(kDuplicateFiles);
    EXPECT_EQ(catalog().subset_count, 2);
    term->type("ONE\r\r ");  // the disk, every file, a key for the empty result
    ASSERT_EQ(find_unbacked(), 0);
    EXPECT_EQ(catalog().subset_count, 0);  // the copy on no disk counts as another disk's
    EXPECT_EQ(term->keys_left(), 0u);
}

// "Duplicate files" and "Files not Backed up" from the listing menu, to a disk file.
TEST_F(AnalysesTest, TheListingsOfTheMenu) {
    build({{"ONE", "README.TXT", 100, 3}, {"TWO", "README.TXT", 100, 3}, {"TWO", "X.TXT", 1, 1}});
    Settings& s = settings();
    s.show_duplicate = s.show_size = s.show_date = s.show_time = s.show_seconds = 0;
    s.show_subdir = s.show_archive = s.show_comment = s.show_category = 0;
    test::TempDir dir;
    const std::string name = dir.file("DUPS.TXT");
    std::string typed = name;  // the name prompt forces upper case
    for (char& ch : typed)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    term->type("\r\r\rd" + typed + "\r\r");
    do_action(MenuAction::ListFiles, kDuplicateFiles);
    EXPECT_EQ(term->keys_left(), 0u);
    std::string out = test::read_bytes(name);
    EXPECT_NE(out.find("TALLYVOL.DIR Duplicate File Listing"), std::string::npos);
    EXPECT_NE(out.find("README   TXT  ONE"), std::string::npos);
    EXPECT_NE(out.find("README   TXT  TWO"), std::string::npos);
    EXPECT_EQ(out.find("X        TXT"), std::string::npos);
    EXPECT_EQ(out.find("ID"), std::string::npos);  // no .ID entries

    // "Files not Backed up": the disk asked first, then the options.
    std::remove(name.c_str());
    term->type("two\r\rd" + typed + "\r\r");
    do_action(MenuAction::ListFiles, kNotBackedUp);
    EXPECT_EQ(term->keys_left(), 0u);
    out = test::read_bytes(name);
    EXPECT_NE(out.find("TALLYVOL.DIR Unbacked up files on TWO        "), std::string::npos) << out;
    EXPECT_NE(out.find("X        TXT  TWO"), std::string::npos);
    EXPECT_EQ(out.find("README"), std::string::npos);  // ONE has a copy
}

}  // namespace
}  // namespace tv
