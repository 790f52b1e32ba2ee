// Find first / find next over host directories: what DOS sees of each entry and
// which entries a search returns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/short_names.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

// Searches small temporary host trees through DirSearch and compares what comes back with the
// entries DOS should see. search() collects a whole search into a vector, and names_of() reduces
// that to names where only selection and order matter. The DirSearchHost fixture builds one tree
// of special cases and maps it as drive A, so the same directory can be reached by host path or by
// drive letter. Drive mappings outlive a test's own objects, so they must be undone when a test
// ends.
constexpr uint8_t kAll = kAttrHidden | kAttrSystem | kAttrDirectory;

// first() and next() fill the same e, so it is copied out before the following call. A first()
// that fails gives an empty vector.
std::vector<FoundEntry> search(const std::string& search_spec, uint8_t attrs) {
    std::vector<FoundEntry> out;
    DirSearch s;
    FoundEntry e;
    for (bool ok = s.first(search_spec, attrs, e); ok; ok = s.next(e)) out.push_back(e);
    return out;
}

std::vector<std::string> names_of(const std::vector<FoundEntry>& entries) {
    std::vector<std::string> names;
    for (const FoundEntry& e : entries) names.push_back(e.name);
    return names;
}

time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether summer time applied on that date; a fixed 0 could move a
    // summer time such as June 1975 by an hour in some zones.
    t.tm_isdst = -1;
    return mktime(&t);
}

// Year since 1980 from bit 9, month from bit 5, day below: 2001-02-03 gives 21 << 9 | 2 << 5 | 3 =
// 0x2A43. The year must be 1980 or later.
uint16_t dos_date(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are kept in units of two, so 4:05:07 and 4:05:06 both pack to 4 << 11 | 5 << 5 | 3 =
// 8355.
uint16_t dos_time(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

class DirSearchHost : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.file("plain.txt", "abc");
        // The odd second is deliberate: 7 has to come back as 6.
        tree_.set_mtime("plain.txt", local_time(2001, 2, 3, 4, 5, 7));
        tree_.file("old.txt", "o");
        // A date before 1980 does not fit a DOS date; the entry is expected to show 1980-01-01 at
        // time 0.
        tree_.set_mtime("old.txt", local_time(1975, 6, 1, 12, 0, 0));
        tree_.file("locked.txt", "lk");
        tree_.set_mode("locked.txt", 0444);
        tree_.file(".profile", "hidden");
        tree_.sized_file("big.bin", int64_t{1} << 32);  // one byte past the 32-bit field
        tree_.file("folder/inner.txt", "i");
        // Set only after inner.txt exists, because making a file in a directory renews the
        // directory's modification time.
        tree_.set_mtime("folder", local_time(1999, 12, 31, 23, 59, 58));
        tree_.symlink("dirlink", "folder");
        tree_.symlink("filelink", "plain.txt");
        tree_.symlink("dangling", "nowhere");
        ASSERT_EQ(mkfifo(tree_.path("pipe").c_str(), 0644), 0);
        map_drive('A', tree_.root());
    }
    void TearDown() override { unmap_all_drives(); }
    test::TempTree tree_;
};

TEST_F(DirSearchHost, EntriesCarryDosAttributesDatesAndSizes) {
    struct Expected {
        uint8_t attrib;
        uint16_t date, time;
        uint32_t size;
    };
    // Its month bits hold 15, so it cannot equal a packed real date. A row with this mark has its
    // time left unchecked too.
    const uint16_t kNoDate = 0xFFFF;  // the date of a file just made: not checked
    // Keyed by DOS name, so order plays no part here. FILELINK carries the date and size of
    // plain.txt, its target, not those of the link.
    const std::map<std::string, Expected> expected = {
        {"PLAIN.TXT", {kAttrArchive, dos_date(2001, 2, 3), dos_time(4, 5, 6), 3}},
        {"OLD.TXT", {kAttrArchive, dos_date(1980, 1, 1), 0, 1}},
        {"LOCKED.TXT", {kAttrArchive | kAttrReadOnly, kNoDate, 0, 2}},
        {"PROFIL~1", {kAttrArchive | kAttrHidden, kNoDate, 0, 6}},
        {"BIG.BIN", {kAttrArchive, kNoDate, 0, 0xFFFFFFFF}},
        {"FOLDER",
         {kAttrArchive | kAttrDirectory, dos_date(1999, 12, 31), dos_time(23, 59, 58), 0}},
        {"FILELINK", {kAttrArchive, dos_date(2001, 2, 3), dos_time(4, 5, 6), 3}},
    };
    std::vector<FoundEntry> found = search(tree_.root() + "/*.*", kAll);
    // "." and ".." first; no directory link, dangling link or pipe.
    ASSERT_EQ(found.size(), expected.size() + 2) << ::testing::PrintToString(names_of(found));
    EXPECT_STREQ(found[0].name, ".");
    EXPECT_STREQ(found[1].name, "..");
    for (size_t i = 2; i < found.size(); ++i) {
        const FoundEntry& e = found[i];
        auto it = expected.find(e.name);
        // Must be an ASSERT: going on with the end iterator would read through it in the checks
        // below.
        ASSERT_NE(it, expected.end()) << e.name;
        EXPECT_EQ(e.attrib, it->second.attrib) << e.name;
        EXPECT_EQ(e.size, it->second.size) << e.name;
        if (it->second.date != kNoDate) {
            EXPECT_EQ(e.date, it->second.date) << e.name;
            EXPECT_EQ(e.time, it->second.time) << e.name;
        }
    }
}

TEST_F(DirSearchHost, AttributesAskedForDecideWhatIsFound) {
    // In host-name order: ".profile" sorts first.
    const std::vector<std::string> files = {"BIG.BIN", "FILELINK", "LOCKED.TXT", "OLD.TXT",
                                            "PLAIN.TXT"};
    struct Row {
        uint8_t attrs;
        std::vector<std::string> names;
    };
    // Hidden and directory bits add entries to the plain files, and neither brings in the other's:
    // PROFIL~1 is absent from the directory row, FOLDER and the dot entries from the hidden one.
    const Row rows[] = {
        {0, files},
        {kAttrReadOnly | kAttrArchive, files},  // these bits never narrow a search
        {kAttrHidden, {"PROFIL~1", "BIG.BIN", "FILELINK", "LOCKED.TXT", "OLD.TXT", "PLAIN.TXT"}},
        {kAttrDirectory,
         {".", "..", "BIG.BIN", "FILELINK", "FOLDER", "LOCKED.TXT", "OLD.TXT", "PLAIN.TXT"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(names_of(search(tree_.root() + "/*.*", r.attrs)), r.names)
            << "attrs " << int(r.attrs);
    EXPECT_EQ(names_of(search(tree_.root() + "/*.TXT", 0)),
              (std::vector<std::string>{"LOCKED.TXT", "OLD.TXT", "PLAIN.TXT"}));
    // Without a wildcard the last part names the directory itself, so its one entry is found
    // rather than its contents.
    EXPECT_EQ(names_of(search(tree_.root() + "/folder", kAttrDirectory)),
              std::vector<std::string>{"FOLDER"});
}

TEST_F(DirSearchHost, DotEntriesOnlyInSubdirectories) {
    std::vector<FoundEntry> sub = search("A:\\FOLDER\\*.*", kAttrDirectory);
    ASSERT_EQ(names_of(sub), (std::vector<std::string>{".", "..", "INNER.TXT"}));
    // Exactly the directory bit: the archive bit that FOLDER carries when listed in its parent is
    // not set on ".".
    EXPECT_EQ(sub[0].attrib, kAttrDirectory);
    EXPECT_EQ(sub[0].date, dos_date(1999, 12, 31)) << "the directory's own date";
    // The contents of the host's own root are unknown, so only the absence of names starting with
    // a dot is checked.
    for (const std::string& root :
         {std::string("A:\\*.*"), std::string("A:*.*"), std::string("/*.*")})
        for (const FoundEntry& e : search(root, kAttrDirectory))
            EXPECT_NE(e.name[0], '.') << root << " is a root: " << e.name;
}

TEST_F(DirSearchHost, UnreadableDirectoriesAnswerNothing) {
    FoundEntry e;
    DirSearch s;
    EXPECT_FALSE(s.first(tree_.root() + "/nosuch/*.*", kAll, e));
    // next() after a failed first() must also answer false, not resume some earlier search.
    EXPECT_FALSE(s.next(e));
    EXPECT_FALSE(s.first("A:\\NOSUCH\\*.*", kAll, e));
    EXPECT_FALSE(s.first("A:\\DIRLINK\\*.*", kAll, e)) << "a directory link is not followed";
    EXPECT_FALSE(s.first("A:\\PIPE\\*.*", kAll, e));
    // The superuser can read a directory whatever its mode, so mode 0 would prove nothing there.
    if (geteuid() != 0) {
        tree_.set_mode("folder", 0);
        EXPECT_FALSE(s.first("A:\\FOLDER\\*.*", kAll, e));
    }
}

// A folder whose names take more than one of the name list's chunks, searched on
// a drive and by host path: every entry under the name a whole-folder assignment
// gives it, in host-name order.
TEST(DirSearchLargeFolder, EveryNameOfAFolderOfLongNames) {
    test::TempTree tree;
    std::vector<std::string> host;
    for (int i = 0; i < 5000; ++i) {
        // 220 + 6 + 5 = 231 bytes, under the usual 255-byte limit for a host name; 5000 of them
        // come to 1,155,000 bytes. Starting at 100000 keeps the numbers six digits wide, so string
        // order equals number order.
        std::string name = std::string(220, 'n') + std::to_string(100000 + i) + ".text";
        tree.file("big/" + name);
        host.push_back(name);
    }
    std::sort(host.begin(), host.end());
    std::vector<std::string> expected = assign_short_names(host);
    map_drive('B', tree.root());
    EXPECT_EQ(names_of(search("B:\\BIG\\*.*", 0)),
              std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(names_of(search(tree.path("big") + "/*.*", 0)), expected);
    // A plain TEST has no fixture teardown, so drive B is unmapped by hand.
    unmap_all_drives();
}

// Entries are looked at as the search reaches them: one removed meanwhile is not
// found, and the search goes on past it.
TEST_F(DirSearchHost, AnEntryRemovedDuringTheSearchIsPassedOver) {
    DirSearch s;
    FoundEntry e;
    ASSERT_TRUE(s.first("A:\\*.TXT", 0, e));
    EXPECT_STREQ(e.name, "LOCKED.TXT");
    // old.txt comes between the two other matches and is removed before next() reaches it. A
    // search that returned names without looking at the files again would still give OLD.TXT here.
    ASSERT_EQ(unlink(tree_.path("old.txt").c_str()), 0);
    ASSERT_TRUE(s.next(e));
    EXPECT_STREQ(e.name, "PLAIN.TXT");
    EXPECT_FALSE(s.next(e));
}

}  // namespace
}  // namespace tv::platform
