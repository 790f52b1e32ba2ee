// Loading into a catalogue that already holds disks, the two repairs, cut
// comments, the size check and every kind of damaged file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/database_dialogue.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Checks what load_database makes of a catalogue file, whether it replaces the tables or merges
// into them. A test builds disks, subdirectories and records with the fixture helpers, and
// save_and_clear turns them into a file and leaves just the Root entry in memory. The load then
// reads that file, or a copy that was cut short or composed by hand. Keys for the pauses after
// messages are queued before the load, because the load itself consumes them. Catalogue, settings
// and memory budget are global, so the order of building, saving, limiting and loading decides
// what a test measures.
class LoadTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The first number is the file capacity; the tests that need a tight limit call
        // make_tables again with smaller tables.
        test::make_tables(200, 40, 20);
    }
    // Writes the catalogue built so far to a file and empties the tables again.
    std::string save_and_clear(const std::string& name) {
        std::string path = dir.file(name);
        auto f = platform::open_file(path, platform::OpenMode::Write);
        // A close that fails counts as a failed write. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(f && write_catalog(*f) && f->close());
        free_catalog();
        // An empty catalogue still has one subdirectory, Root at index 0, so freeing must be
        // followed by this call.
        make_root();
        return path;
    }
    void load(const std::string& path, bool merging = false) { load_database(path, merging); }
    // The file of two disks A and B: A has \DOS with an archive and a member.
    std::string two_disk_file() {
        // The tests count on these positions: disks A 0 and B 1; subdirectories Root 0, \DOS 1,
        // \UTIL 2; records .ID 0, PAK.ZIP 1, IN.TXT 2, TOOL.EXE 3.
        int a = test::add_test_disk("A");
        int b = test::add_test_disk("B");
        int dos = test::add_test_subdir(a, "\\DOS");
        int util = test::add_test_subdir(b, "\\UTIL");
        test::add_test_file(a, 0, "", "ID", 0);
        int zip = test::add_test_file(a, dos, "PAK", "ZIP", 100);
        // For a member the second argument is the record index of its archive, here 1, and not a
        // subdirectory; the final true says which of the two it is.
        test::add_test_file(a, zip, "IN", "TXT", 5, dos_date(1993, 1, 1), 0, nullptr, nullptr,
                            true);
        test::add_test_file(b, util, "TOOL", "EXE", 7);
        return save_and_clear("AB.DIR");
    }
    test::TempDir dir;
};

TEST_F(LoadTest, MergingRenumbersDisksMembersAndSubdirectoriesAndKeepsOneRoot) {
    std::string ab = two_disk_file();
    // C must be added after the file is written, since save_and_clear empties the tables. With one
    // disk, two subdirectories and two records in place, loaded disks move up by 1, subdirectories
    // by 1 and records by 2.
    int c = test::add_test_disk("C");
    int work = test::add_test_subdir(c, "\\WORK");
    test::add_test_file(c, work, "OLD", "TXT", 1);
    test::add_test_file(c, work, "OLDER", "TXT", 2);
    load(ab, true);
    Catalog& cat = catalog();
    ASSERT_EQ(cat.disk_count, 3);
    EXPECT_STREQ(cat.disk_table[1].name, "A          ");
    EXPECT_STREQ(cat.disk_table[2].name, "B          ");
    // Two old entries and three loaded ones give four, because the file's Root falls together with
    // the existing one.
    ASSERT_EQ(cat.subdir_count, 4);  // Root, \WORK, \DOS, \UTIL
    EXPECT_STREQ(cat.subdir_paths[2], "\\DOS");
    EXPECT_EQ(cat.subdir_disks[2], 1);
    EXPECT_EQ(cat.subdir_disks[3], 2);
    ASSERT_EQ(cat.file_count, 6);
    // Record 3 is PAK.ZIP, number 1 in the file plus the two old records.
    EXPECT_EQ(cat.file_table[3].disk_number(), 1);
    EXPECT_EQ(cat.file_table[3].parent, 2);  // \DOS, raised by the old subdirectory count - 1
    EXPECT_TRUE(cat.file_table[4].is_member());
    EXPECT_EQ(cat.file_table[4].disk_number(), 1);
    EXPECT_EQ(cat.file_table[4].parent, 3);  // the archive, raised by the old file count
    // The same number as the line above with another meaning: a plain record's parent counts
    // subdirectories, so 2 in the file became 3.
    EXPECT_EQ(cat.file_table[5].parent, 3);  // \UTIL
    // Parent 0 must not be raised with the others, or root files would land in \WORK.
    EXPECT_EQ(cat.file_table[2].parent, 0);  // the .ID entry of A stays in the root
    EXPECT_TRUE(cat.changed);
}

TEST_F(LoadTest, MergingAFileIntoItselfDoublesEveryDisk) {
    std::string ab = two_disk_file();
    load(ab);
    ASSERT_EQ(catalog().disk_count, 2);
    // Disk names are not compared while merging, so A and B simply appear a second time.
    load(ab, true);
    EXPECT_EQ(catalog().disk_count, 4);
    // Root is shared again: 3 + 3 - 1.
    EXPECT_EQ(catalog().subdir_count, 5);
    EXPECT_EQ(catalog().file_count, 8);
    EXPECT_STREQ(catalog().disk_table[2].name, "A          ");
    // The member is record 2 in the file with parent 1; four records stand before it, which gives
    // record 6 with parent 5.
    EXPECT_EQ(catalog().file_table[6].parent, 5);  // the second member's archive
}

// The texts of a load count against the budget byte for byte as heap copies of
// each would: the load fits in exactly that many bytes (and its stream buffer),
// and one byte less gives "Out of memory" and leaves an empty catalogue.
TEST_F(LoadTest, TheBudgetHoldsExactlyTheLoadedTexts) {
    int a = test::add_test_disk("A");
    int docs = test::add_test_subdir(a, "\\DOCS");
    // Comment lengths run from 1 to 50, and each third record has no category, so the sum below
    // meets missing texts too. The word "cat" occurs 100 times and counts 4 bytes each time.
    for (int i = 0; i < 150; ++i)
        test::add_test_file(a, docs, ("F" + std::to_string(i)).c_str(), "TXT", 1, 0, 0,
                            std::string(static_cast<size_t>(i % 50 + 1), 'c').c_str(),
                            i % 3 ? "cat" : nullptr);
    int64_t texts = 0;
    const Catalog& c = catalog();
    // The added 1 is the terminating zero. The loop starts at Root, so its 5 bytes are part of the
    // sum.
    for (uint16_t i = 0; i < c.subdir_count; ++i) texts += std::strlen(c.subdir_paths[i]) + 1;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (f.comment) texts += std::strlen(f.comment) + 1;
        if (f.category) texts += std::strlen(f.category) + 1;
    }
    std::string path = save_and_clear("BUDGET.DIR");
    // Everything but the Root entry made after clearing, which the load replaces.
    const int64_t base = mem::used_bytes() - static_cast<int64_t>(std::strlen("Root") + 1);
    // The 2048 bytes for the stream buffer are needed just while the load runs; they are gone
    // again in the final comparison of used bytes.
    const int64_t needed = texts + 2048;

    mem::set_budget(base + needed - 1);
    term->push_key(' ');
    load(path);
    EXPECT_TRUE(screen_has("Out of memory in routine gettvl"));
    EXPECT_EQ(catalog().file_count, 0);
    EXPECT_EQ(catalog().subdir_count, 1);

    // Raising the limit by a single byte is enough only if the failed load gave back all it had
    // taken.
    mem::set_budget(base + needed);
    load(path);
    EXPECT_EQ(catalog().file_count, 150);
    EXPECT_EQ(mem::used_bytes(), base + texts);
    // The budget outlives the test, so it has to be put back. The checks above are EXPECTs, which
    // do not leave the function before this line.
    mem::set_budget(mem::default_budget());
}

TEST_F(LoadTest, NoToMergeAndNoToDiscardingUnsavedDataChangesNothing) {
    std::string ab = two_disk_file();
    test::add_test_disk("MINE");
    catalog().changed = true;
    term->push_keys({'n', 'n'});  // no merge, and no to discarding the unsaved data
    // Goes through the dialogue instead of load_database, because the two questions are asked
    // there.
    gettvl(kGetDatabase);
    EXPECT_EQ(catalog().disk_count, 1);
    EXPECT_STREQ(catalog().disk_table[0].name, "MINE       ");
    EXPECT_TRUE(catalog().changed);
}

TEST_F(LoadTest, InconsistentSubdirectoryIsReportedOnceAndKept) {
    int a = test::add_test_disk("A");
    int b = test::add_test_disk("B");
    test::add_test_subdir(a, "\\ONA");
    test::add_test_file(b, 1, "WRONG", "ONE", 1);  // \ONA belongs to disk A
    test::add_test_file(b, 1, "WRONG", "TWO", 1);
    // The table holds just Root and \ONA, so 9 is past its end, while the two records before name
    // an existing subdirectory of the wrong disk.
    test::add_test_file(b, 9, "BEYOND", "ALL", 1);
    std::string path = save_and_clear("BAD.DIR");
    term->push_keys({' ', ' '});
    load(path);
    // Three records are wrong, but the message names the disk of the first one and is not
    // repeated.
    EXPECT_EQ(screen_count("Inconsistent subdirectory info found starting at disk B"), 1);
    EXPECT_TRUE(screen_has("Contact DRAXOM for help with data recovery"));
    ASSERT_EQ(catalog().file_count, 3);
    EXPECT_EQ(catalog().file_table[0].parent, 1);
    // The load keeps the number as it was read, so code that follows a parent has to check its
    // range first.
    EXPECT_EQ(catalog().file_table[2].parent, 9);
    // Nothing reads outside the tables through such a record.
    EXPECT_EQ(subdir_path(catalog().file_table[2].parent), nullptr);
    // The path is found through the parent alone; that the record is on disk B and \ONA on disk A
    // does not matter here.
    EXPECT_STREQ(container_path(0), "\\ONA");
}

TEST_F(LoadTest, MembersOnTheWrongDiskOrWithoutTheirArchiveAreRepaired) {
    int a = test::add_test_disk("A");
    int b = test::add_test_disk("B");
    // PAK.ZIP becomes record 0, followed by ODD 1, SELF 2, GOOD 3 and PLAIN 4. SELF names 5 as its
    // archive, which is behind it and also past the last record.
    int zip = test::add_test_file(a, 0, "PAK", "ZIP", 100);
    test::add_test_file(b, zip, "ODD", "TXT", 1, 0, 0, nullptr, nullptr, true);  // wrong disk
    test::add_test_file(a, 5, "SELF", "TXT", 1, 0, 0, nullptr, nullptr, true);   // archive after it
    test::add_test_file(a, zip, "GOOD", "TXT", 1, 0, 0, nullptr, nullptr, true);  // fine
    test::add_test_file(b, 0, "PLAIN", "TXT", 1);
    std::string path = save_and_clear("MEM.DIR");
    term->push_keys({' ', ' ', ' '});
    load(path);
    Catalog& c = catalog();
    EXPECT_TRUE(screen_has("Invalid volume number found for archive file member(s).  Attempting"));
    // Both repaired records concern disk A, yet its name is printed once.
    EXPECT_EQ(screen_count("Please reindex A"), 1);
    // ODD took disk A and keeps its archive; SELF pointed at or past itself and
    // became a plain root file; GOOD is untouched.
    EXPECT_TRUE(c.file_table[1].is_member());
    EXPECT_EQ(c.file_table[1].disk_number(), 0);
    EXPECT_EQ(c.file_table[1].parent, 0);
    EXPECT_FALSE(c.file_table[2].is_member());
    EXPECT_EQ(c.file_table[2].parent, 0);
    EXPECT_TRUE(c.file_table[3].is_member());
    // The rule after a load: an archive stands before its members, so a walk from member to
    // archive moves towards the start of the table.
    for (uint16_t i = 0; i < c.file_count; ++i) {
        if (c.file_table[i].is_member()) {
            EXPECT_LT(c.file_table[i].parent, i);
        }
    }
}

TEST_F(LoadTest, LongCommentsAreCutAndTheWarningComesOnce) {
    int a = test::add_test_disk("A");
    // 90 letters and 11 more characters make 101, so a cut at 64 falls among the letters and
    // leaves the full 64.
    std::string hundred(90, 'x');
    hundred += "   tail end";
    test::add_test_file(a, 0, "ONE", "TXT", 1, 0, 0, hundred.c_str());
    // 67 characters. The cut at 64 leaves 60 letters and 4 blanks, and the blanks at the end are
    // dropped as well.
    std::string spaced = std::string(60, 'y') + "      z";  // cut inside blanks
    test::add_test_file(a, 0, "TWO", "TXT", 1, 0, 0, spaced.c_str());
    std::string path = save_and_clear("LONG.DIR");
    // Lowered after saving, so that the file still holds the full comments and the cutting happens
    // in the load.
    settings().max_comment_length = 64;
    term->push_key(' ');
    load(path);
    EXPECT_EQ(std::strlen(catalog().file_table[0].comment), 64u);
    EXPECT_STREQ(catalog().file_table[1].comment, std::string(60, 'y').c_str());
    EXPECT_EQ(screen_count("Warning, long comment(s) were found and truncated"), 1);
}

TEST_F(LoadTest, ExactCapacityLoadsAndOneMoreIsRefusedBeforeReading) {
    test::make_tables(5, 3, 3);
    int a = test::add_test_disk("A");
    for (int i = 0; i < 5; ++i) test::add_test_file(a, 0, "F", "TXT", static_cast<uint32_t>(i));
    std::string exact = save_and_clear("EXACT.DIR");
    // The tables need room for six records to produce the file that is one too large; they go back
    // to five before loading.
    test::make_tables(6, 3, 3);
    a = test::add_test_disk("A");
    for (int i = 0; i < 6; ++i) test::add_test_file(a, 0, "F", "TXT", static_cast<uint32_t>(i));
    std::string over = save_and_clear("OVER.DIR");
    test::make_tables(5, 3, 3);
    load(exact);
    EXPECT_EQ(catalog().file_count, 5);
    term->push_key(' ');
    load(over);
    // The one subdirectory in the message is Root, which counts towards the limit.
    EXPECT_TRUE(screen_has("Database too large, requires 6 files, 1 subdirectories, 1 disks"));
    EXPECT_TRUE(screen_has("Configuration info must be changed to read this database."));
    EXPECT_TRUE(screen_has("Limits: cOnfiguration menu, SiZe limits; save the configuration"));
    // The five records of the first load are gone: a load without merging drops the old catalogue
    // even if the new file is then refused.
    EXPECT_EQ(catalog().file_count, 0);
    EXPECT_EQ(catalog().subdir_count, 1);
}

TEST_F(LoadTest, EveryCutOfTheFileRollsBackToAUsableCatalogue) {
    std::string ab = two_disk_file();
    std::string bytes = test::read_bytes(ab);
    std::string cut = dir.file("CUT.DIR");
    // Tries each length from the empty file up to one byte short of the whole, so even the loss of
    // the last byte must undo the complete load.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        test::write_bytes(cut, bytes.substr(0, n));
        free_catalog();
        make_root();
        // Measured with just Root in memory, the state a failed load has to return to; anything
        // beyond the small allowance would be texts left behind.
        int64_t used = mem::used_bytes();
        term->clear_input();
        // Different cuts may pause a different number of times; keys left over are thrown away at
        // the end of the round.
        for (int i = 0; i < 4; ++i) term->push_key(' ');
        load(cut);
        Catalog& c = catalog();
        EXPECT_EQ(c.disk_count, 0);
        EXPECT_EQ(c.file_count, 0);
        EXPECT_EQ(c.subdir_count, 1);
        EXPECT_STREQ(c.subdir_paths[0], "Root");
        EXPECT_LE(mem::used_bytes(), used + 8) << "strings of the failed load stay allocated";
        term->clear_input();
    }
}

TEST_F(LoadTest, ACutInsideTheFilesReportsWhereTheLoadStopped) {
    std::string ab = two_disk_file();
    std::string bytes = test::read_bytes(ab);
    // Up to the archive member's comment marker: records 0 and 1 are whole.
    size_t member = bytes.find(std::string("IN\0", 3));
    ASSERT_NE(member, std::string::npos);
    test::write_bytes(dir.file("CUT.DIR"), bytes.substr(0, member + 10));
    term->push_key(' ');
    load(dir.file("CUT.DIR"));
    // The numbers fit positions counted from 0: the last of two disks, the last of three
    // subdirectories, and record 2, the member that was cut.
    EXPECT_TRUE(screen_has("Error reading database, nv, ns, nf = 1, 2, 2.")) << row(3) << row(4);
    EXPECT_EQ(catalog().disk_count, 0);
    EXPECT_EQ(catalog().subdir_count, 1);
}

TEST_F(LoadTest, AMergeThatFailsLeavesTheCatalogueAsItWas) {
    std::string ab = two_disk_file();
    std::string bytes = test::read_bytes(ab);
    // Three missing bytes at the end let the load get through the disks, the subdirectories and
    // nearly all records, so there is much to take back.
    test::write_bytes(dir.file("CUT.DIR"), bytes.substr(0, bytes.size() - 3));
    int c = test::add_test_disk("C");
    test::add_test_subdir(c, "\\KEEP");
    test::add_test_file(c, 1, "KEEP", "ME", 1, 0, 0, "kept comment");
    term->push_key(' ');
    load(dir.file("CUT.DIR"), true);
    EXPECT_EQ(catalog().disk_count, 1);
    EXPECT_EQ(catalog().subdir_count, 2);
    EXPECT_EQ(catalog().file_count, 1);
    // The rollback must free the texts of the new records and leave those that were there before.
    EXPECT_STREQ(catalog().file_table[0].comment, "kept comment");
    EXPECT_STREQ(catalog().subdir_paths[1], "\\KEEP");
}

TEST_F(LoadTest, HostileHeadersAndLinesNeverReadPastABuffer) {
    // Low byte first, as in the file: 65000 is FDE8 in hexadecimal and gives the bytes E8 FD.
    auto le16 = [](uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    // After these two lines come three counts, for disks, subdirectories and files in that order,
    // as the bodies of the cases below show.
    const std::string head = "TALLYVOL\n5.26\n";
    const std::string cases[] = {
        head + le16(65000) + le16(65000) + le16(65000),  // huge counts
        head + le16(0) + le16(0) + le16(0),              // no Root entry
        head + le16(1) + le16(2) + le16(0) + std::string(26, 'A') + le16(0) +
            std::string(600, 'p') + "\n" + le16(0) + "x\n",  // an overlong path line
        "TALLYVOL",                                          // magic without its line feed
        head + le16(0) + le16(1) + le16(1) + le16(0) + "Root\n" + std::string(25, '\xFF') + "C" +
            std::string(3000, 'c'),  // endless comment
    };
    for (const std::string& bytes : cases) {
        test::write_bytes(dir.file("H.DIR"), bytes);
        term->clear_input();
        for (int i = 0; i < 6; ++i) term->push_key(' ');
        // The catalogue is not cleared between cases, so each load also starts from what the
        // previous damaged file left.
        load(dir.file("H.DIR"));
        EXPECT_LE(catalog().subdir_count, catalog().max_subdirs);
        // Root must be present even after the file that has no subdirectory at all.
        EXPECT_GE(catalog().subdir_count, 1);
        for (uint16_t i = 0; i < catalog().subdir_count; ++i) {
            if (catalog().subdir_paths[i]) {
                // The path line of 600 letters must therefore be cut or refused.
                EXPECT_LT(std::strlen(catalog().subdir_paths[i]), 255u);
            }
        }
    }
}

}  // namespace
}  // namespace tv
