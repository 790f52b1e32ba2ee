// The indexing run: the disk prompt, the drives, naming a disk, counts, dummy
// entries, the starting directory, the room checks and changers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/auto_comment.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"
#include "support/archive_catalog.h"
#include "support/fat_fixtures.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::IndexingTest;

std::string disk_name(int d) {
    return catalog().disk_table[d].name;
}

// The drive letters of the disk prompts, in the order they were shown.
std::string prompted_drives(const std::string& transcript) {
    const std::string prompt = "Hit space bar to read next disk from drive ";
    std::string letters;
    for (size_t at = transcript.find(prompt); at != std::string::npos;
         at = transcript.find(prompt, at + 1))
        letters += transcript[at + prompt.size()];
    return letters;
}

TEST_F(IndexingTest, ThePromptComesBeforeTheFirstDiskAndOtherKeysEndTheRun) {
    tree.file("a.txt");
    for (uint16_t k : {key::kEnter, key::kEsc, uint16_t{'n'}}) {
        term->clear_stream();
        term->push_key(k);
        diskadd(IndexMode::Normal);
        EXPECT_EQ(prompted_drives(transcript()), "A");
        EXPECT_EQ(transcript().find("Volume"), std::string::npos);
        EXPECT_EQ(catalog().disk_count, 0);
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// The drives take turns after every catalogued disk; a disk left without a name or
// only listed is asked for again from the same drive.
TEST_F(IndexingTest, TwoDrivesAlternate) {
    test::TempTree second;
    second.file("b.txt");
    tree.file("a.txt");
    platform::map_drive('B', second.root());
    set_drive_letter(kSecondIndexingDrive, 'B');
    keys(" Eone\r");    // A
    keys(" E\r");       // B: no name, the prompt again
    keys(" D");         // B: listed, the prompt again
    keys(" Etwo\r");    // B
    keys(" Ethree\r");  // A
    keys("\r");         // B: done
    diskadd(IndexMode::Normal);
    EXPECT_EQ(prompted_drives(transcript()), "ABBBAB");
    ASSERT_EQ(catalog().disk_count, 3);
    EXPECT_EQ(disk_name(0), "ONE        ");
    EXPECT_EQ(disk_name(1), "TWO        ");
    EXPECT_EQ(disk_name(2), "THREE      ");
    EXPECT_EQ(test::record_lines(first_file_of_disk(1)),
              (Lines{".ID Root", "B.TXT Root", ".ID Root", "A.TXT Root"}));
}

TEST_F(IndexingTest, NamingADiskWithoutLabel) {
    tree.file("a.txt");
    struct Case {
        const char* keys;
        const char* name;  // null: nothing catalogued
    } cases[] = {
        {" Ework\r\r", "WORK       "},
        {" \x05Work\r\r", "Work       "},
        {" \r", nullptr},
        {" \x1b", nullptr},
        {" X", nullptr},
        {" E\x1b", nullptr},
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        keys(c.keys);
        diskadd(IndexMode::Normal);
        EXPECT_NE(
            transcript().find("No volume name found, enter\n    L  - to write a label on the disk "
                              "in drive A\n"),
            std::string::npos);
        EXPECT_EQ(term->keys_left(), 0u) << c.keys;
        if (!c.name) {
            EXPECT_EQ(catalog().disk_count, 0) << c.keys;
            continue;
        }
        ASSERT_EQ(catalog().disk_count, 1) << c.keys;
        EXPECT_EQ(disk_name(0), c.name);
        EXPECT_EQ(count_of("Name used but not written to disk"), 1);
    }
}

// A name typed over a label is "not written to disk"; the label taken as it is is.
TEST_F(IndexingTest, ManualNames) {
    struct Case {
        const char* keys;
        const char* name;
        bool typed;
    } cases[] = {
        {"n \r\r", "SMALL      ", false},
        {"n other\r\r", "OTHER      ", true},
        {"y Other\r\r", "Other      ", true},
        {"n \x1b", nullptr, false},
    };
    platform::map_drive('A', test::fat_image("disk360.img"));
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        keys(c.keys);
        diskadd(IndexMode::ManualName);
        EXPECT_EQ(count_of("Volume label is SMALL       enter name in database if different: "), 1);
        EXPECT_EQ(term->keys_left(), 0u) << c.keys;
        if (!c.name) {
            EXPECT_EQ(catalog().disk_count, 0);
            continue;
        }
        ASSERT_EQ(catalog().disk_count, 1) << c.keys;
        EXPECT_EQ(disk_name(0), c.name);
        EXPECT_EQ(count_of("Name used but not written to disk"), c.typed ? 1 : 0) << c.keys;
        // The name is not the label's, so neither are the .ID entry's date and time.
        EXPECT_EQ(file_at(0).date, 0);
    }
    // Without a label an empty answer ends the run.
    platform::map_drive('A', test::fat_image("disk720.img"));
    keys("n \r");
    diskadd(IndexMode::ManualName);
    EXPECT_EQ(count_of("Disk is unlabeled, enter name to use in database: "), 1);
    EXPECT_EQ(catalog().disk_count, 0);
}

TEST_F(IndexingTest, TenFilesInTwoSubdirectoriesMakeThirteenRecords) {
    for (const char* f : {"1.txt", "2.txt", "3.txt", "4.txt", "one/5.txt", "one/6.txt", "one/7.txt",
                          "two/8.txt", "two/9.txt", "two/command.com"})
        tree.file(f);
    keys(" Etenfiles\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);
    const DiskRecord& d = catalog().disk_table[0];
    EXPECT_EQ(catalog().file_count, 13);
    EXPECT_EQ(d.files, 10);
    EXPECT_EQ(d.subdirs, 2);
    EXPECT_EQ(d.bootable, 'Y');  // COMMAND.COM in any directory
    EXPECT_EQ(d.date_indexed, dos_date(1994, 5, 6));
    EXPECT_GT(d.total_bytes, 0u);
    EXPECT_TRUE(catalog().changed);
    EXPECT_EQ(count_of("Indexing..."), 1);
    // Without .ID entries the same disk has ten records.
    test::make_tables(400, 60, 20);
    settings().make_id_entries = 0;
    keys(" Etenfiles\r\r");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(catalog().file_count, 10);
    EXPECT_EQ(catalog().disk_table[0].files, 10);
}

TEST_F(IndexingTest, DummyEntries) {
    tree.file("a.txt");
    tree.file("one/b.txt");
    tree.file("one/deeper/c.txt");
    struct Case {
        uint16_t id_entries, subdir_tree;
        Lines records, subdirs;
    } cases[] = {
        {0, 0, {}, {}},
        {1, 0, {".ID Root"}, {}},
        {1, 1, {".ID Root", ".ID \\ONE", ".ID \\ONE\\DEEPER"}, {"\\ONE", "\\ONE\\DEEPER"}},
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        settings().make_id_entries = c.id_entries;
        settings().dummy_subdirs = c.subdir_tree;
        if (c.id_entries)
            keys(" Edummy\r\r");
        else
            keys(" ");  // the key wait of the refusal
        diskadd(IndexMode::Dummy);
        EXPECT_EQ(term->keys_left(), 0u);
        if (!c.id_entries) {
            EXPECT_EQ(count_of("Must enable .ID entries to make dummy entries"), 1);
            EXPECT_EQ(count_of("Hit space bar"), 0);
            EXPECT_EQ(catalog().disk_count, 0);
            continue;
        }
        EXPECT_EQ(count_of("Making dummy entries into database (file names not entered)"), 1);
        ASSERT_EQ(catalog().disk_count, 1);
        const DiskRecord& d = catalog().disk_table[0];
        EXPECT_EQ(d.files, 1);
        EXPECT_EQ(d.bootable, '?');
        EXPECT_EQ(d.subdirs, c.subdirs.size());
        EXPECT_EQ(test::record_lines(), c.records);
        EXPECT_EQ(test::subdir_lines(), c.subdirs);
    }
}

// The starting directory is a subdirectory entry of its own, without an .ID
// entry, so the disk's files are its records less one .ID entry per other
// subdirectory and one for the disk.
TEST_F(IndexingTest, TheStartingDirectory) {
    tree.file("games/a.txt");
    tree.file("games/b.txt");
    tree.file("games/sub/c.txt");
    tree.file("other.txt");
    std::strcpy(settings().start_path, "A:games\\  ");
    keys(" Estarted\r\r");
    diskadd(IndexMode::Normal);
    EXPECT_STREQ(settings().start_path, "A:\\GAMES");
    ASSERT_EQ(catalog().disk_count, 1);
    EXPECT_EQ(test::record_lines(), (Lines{".ID Root", "A.TXT \\GAMES", "B.TXT \\GAMES",
                                           ".ID \\GAMES\\SUB", "C.TXT \\GAMES\\SUB"}));
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\GAMES", "\\GAMES\\SUB"}));
    EXPECT_EQ(catalog().disk_table[0].files, 3);
    EXPECT_EQ(catalog().disk_table[0].subdirs, 2);
}

TEST_F(IndexingTest, StartingDirectorySettings) {
    tree.file("games/a.txt");
    tree.file("docs/b.txt");
    struct Case {
        const char* setting;
        const char* normal;
        bool found;
    } cases[] = {
        {"A:\\docs\\", "A:\\DOCS", true},
        {"A:games/../docs", "A:\\DOCS", true},
        {"A:\\", "A:", true},  // the root
        {"A:nothere", "A:\\NOTHERE", false},
        {"A:gam*", "A:\\GAM*", false},
        {"A:games\\a.txt", "A:\\GAMES\\A.TXT", false},  // a file is no directory
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        std::strcpy(settings().start_path, c.setting);
        keys(c.found ? " Ex\r\r" : " Ex\r ");
        diskadd(IndexMode::Normal);
        EXPECT_STREQ(settings().start_path, c.normal);
        EXPECT_EQ(term->keys_left(), 0u) << c.setting;
        EXPECT_EQ(count_of("Starting subdirectory not found"), c.found ? 0 : 1) << c.setting;
        // A disk that was not counted leaves no record behind, not even its .ID entry.
        EXPECT_EQ(catalog().disk_count, c.found ? 1 : 0) << c.setting;
        EXPECT_EQ(catalog().file_count > 0, c.found) << c.setting;
        EXPECT_EQ(catalog().subdir_count > 1, c.found) << c.setting;
    }
}

// Before each disk: room for a file, a subdirectory and a disk.
TEST_F(IndexingTest, RoomChecksBeforeEachDisk) {
    tree.file("a.txt");
    struct Case {
        uint16_t files, subdirs, disks;
        const char* message;
    } cases[] = {
        {5, 60, 20, "Reached limit of 5 files"},
        {400, 3, 20, "Reached limit of 3 subdirectories"},
        {400, 60, 2, "Reached limit of 2 disks"},
    };
    for (const Case& c : cases) {
        test::make_tables(c.files, c.subdirs, c.disks);
        term->clear_stream();
        int d = test::add_test_disk("FIRST");
        test::add_test_disk("SECOND");
        while (catalog().file_count < 5 && catalog().file_count < c.files)
            test::add_test_file(d, 0, "F", "TXT");
        while (catalog().subdir_count < 3) test::add_test_subdir(d, "\\S");
        keys(" ");
        diskadd(IndexMode::Normal);
        EXPECT_EQ(count_of(c.message), 1) << c.message;
        EXPECT_EQ(count_of("Hit space bar"), 0) << c.message;
        EXPECT_EQ(catalog().disk_count, 2);
    }
}

// A changer's images, one a disk: the name of each is shown when it goes in, and
// after the last the drive is empty until the user gives up.
TEST_F(IndexingTest, AChangerOfThreeImagesInOneRun) {
    test::FatScratchDir images;
    images.copy(test::fat_image("disk144.img"), "1.img");
    images.copy(test::fat_image("disk360.img"), "2.img");
    images.copy(test::fat_image("disk160.img"), "3.img");
    platform::map_drive('A', images.path("*.img"));
    keys("   Ethird\r n");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 3);
    EXPECT_EQ(disk_name(0), "GAMES DISK ");
    EXPECT_EQ(disk_name(1), "SMALL      ");
    EXPECT_EQ(disk_name(2), "THIRD      ");
    std::string t = transcript();
    size_t one = t.find("\n1.img\n"), two = t.find("\n2.img\n"), three = t.find("\n3.img\n");
    ASSERT_NE(three, std::string::npos) << t;
    EXPECT_LT(one, t.find("GAMES DISK"));
    EXPECT_LT(two, t.find("SMALL"));
    EXPECT_EQ(count_of("Error reading drive A:, is disk properly inserted?"), 1);
    EXPECT_EQ(term->keys_left(), 0u);
}

// A second run in the same session starts again at the first image.
TEST_F(IndexingTest, EveryRunStartsAChangerAtItsFirstImage) {
    test::FatScratchDir images;
    images.copy(test::fat_image("disk144.img"), "1.img");
    images.copy(test::fat_image("disk360.img"), "2.img");
    platform::map_drive('A', images.path("*.img"));
    settings().ask_before_replacing = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        term->clear_stream();
        keys(" n");  // the first disk only
        diskadd(IndexMode::Normal);
        EXPECT_NE(transcript().find("\n1.img\n"), std::string::npos) << transcript();
        EXPECT_EQ(count_of("Error reading drive"), 0) << transcript();
        EXPECT_EQ(catalog().disk_count, 1);
        EXPECT_EQ(disk_name(0), "GAMES DISK ");
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// A pattern that matches nothing is named in the drive error, at each report of it;
// a changer that has only run out of images is not.
TEST_F(IndexingTest, AChangerPatternThatMatchesNothingIsNamed) {
    const std::string hint =
        "No file matches the changer pattern " + tree.path("*.img") + " of drive A:";
    platform::map_drive('A', tree.path("*.img"));
    keys(" yn");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(count_of("Error reading drive A:, is disk properly inserted?"), 2);
    EXPECT_EQ(count_of(hint), 2) << transcript();
    EXPECT_LT(transcript().find(hint), transcript().find("Hit Y to retry"));

    tree.file("1.img", test::read_bytes(test::fat_image("disk160.img")));
    term->clear_stream();
    keys(" Eone\r n");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(count_of("Error reading drive A:, is disk properly inserted?"), 1);
    EXPECT_EQ(count_of("No file matches"), 0) << transcript();
    EXPECT_EQ(term->keys_left(), 0u);
}

TEST_F(IndexingTest, AnUnmappedDriveIsInvalid) {
    set_drive_letter(kFirstIndexingDrive, 'Q');
    keys("  ");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(count_of("Invalid drive mode letter Q:"), 1);
    EXPECT_EQ(count_of("--drive Q=PATH"), 1);
    EXPECT_EQ(catalog().disk_count, 0);
}

TEST_F(IndexingTest, AutoCommentTakesTheNewRecords) {
    // The run alone: what it hands over, with no editor installed to take it.
    set_auto_comment_editor(nullptr);
    settings().auto_comment = 1;
    tree.file("a.txt");
    tree.file("b.txt");
    test::TempTree empty;
    platform::map_drive('B', empty.root());
    set_drive_letter(kSecondIndexingDrive, 'B');
    keys(" Efirst\r");
    keys(" Esecond\r\r");
    settings().make_id_entries = 0;
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 2);
    // The first disk's records were the subset until the second, which had none.
    EXPECT_EQ(count_of("No files for auto-commenting"), 1);
    EXPECT_EQ(catalog().subset_count, 0);
    test::make_tables(400, 60, 20);
    keys(" Efirst\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().subset_count, 2);
    EXPECT_EQ(catalog().subset[0], 0);
    EXPECT_EQ(catalog().subset[1], 1);
    // A dummy disk's records are its .ID entries, the disk's and its subdirectories'.
    tree.file("sub/deeper/x.txt");
    test::make_tables(400, 60, 20);
    settings().make_id_entries = 1;
    settings().dummy_subdirs = 1;
    keys(" Edummy\r\r");
    diskadd(IndexMode::Dummy);
    ASSERT_EQ(catalog().subset_count, 3);
    EXPECT_TRUE(is_id_entry(file_at(catalog().subset[0])));
    EXPECT_EQ(file_at(catalog().subset[0]).parent, 0);
}

// Whatever allocation fails during a run, no record or subdirectory is left for a
// disk that was not counted, every path is there, and nothing stays allocated
// once the catalogue is released.
TEST_F(IndexingTest, ARunShortOfMemoryLeavesASoundCatalogue) {
    tree.file("top.txt");
    tree.file("sub/inner/deep.txt");
    tree.file("sub/two.txt");
    reset_catalog();
    const int64_t baseline = mem::used_bytes();
    for (const char* start : {"A:", "A:\\SUB"}) {
        bool completed = false;
        for (int64_t room = 0; room < 4000 && !completed; room += 7) {
            test::make_tables(400, 60, 20);
            std::strcpy(settings().start_path, start);
            term->clear_stream();
            keys(" Ework\r");
            for (int i = 0; i < 10; ++i) keys("\r");
            mem::set_budget(mem::used_bytes() + room);
            diskadd(IndexMode::Normal);
            mem::set_budget(mem::default_budget());
            Catalog& c = catalog();
            for (uint16_t i = 0; i < c.file_count; ++i)
                EXPECT_LT(file_at(i).disk_number(), c.disk_count) << start << " " << room;
            for (uint16_t i = 1; i < c.subdir_count; ++i) {
                EXPECT_NE(c.subdir_paths[i], nullptr) << start << " " << room;
                EXPECT_LT(c.subdir_disks[i], c.disk_count) << start << " " << room;
            }
            completed = c.disk_count == 1 && c.file_count >= 4 && !c.limit_reached;
            reset_catalog();
            EXPECT_EQ(mem::used_bytes(), baseline) << start << " " << room;
        }
        EXPECT_TRUE(completed) << start;
    }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// A ZIP whose directory starts on the disk before, on a changer of two folders:
// the question for the previous disk inserts the first, the question for the next
// one the second again, and the walk goes on on the second.
TEST_F(IndexingTest, ASpannedZipOnAChanger) {
    tree.file("DISK1/SPAN.ZIP", test::read_bytes(test::archive_fixture_dir() + "/SPAN.Z01"));
    tree.file("DISK2/SPAN.ZIP", test::read_bytes(test::archive_fixture_dir() + "/SPAN.ZIP"));
    tree.file("DISK2/SUB/AFTER.TXT");
    platform::map_drive('A', tree.path("DISK?"));
    keys(" Eone\r");    // DISK1: its part holds no end record
    keys(" Etwo\r  ");  // DISK2: space for the previous disk, then for the next
    keys("\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 2);
    // MEMBERS.ZIP's members, the directory entry DOCS/ without a name among them.
    EXPECT_EQ(test::record_lines(),
              (Lines{".ID Root", "SPAN.ZIP Root", ".ID Root", "SPAN.ZIP Root", "  A.TXT", "  ",
                     "  README.TXT", "  NOTES.DOC", ".ID \\SUB", "AFTER.TXT \\SUB"}))
        << transcript();
    std::string t = transcript();
    size_t previous = t.find("insert previous disk"), next = t.find("insert next disk");
    ASSERT_NE(next, std::string::npos) << t;
    EXPECT_NE(t.find("\nDISK1\n", previous), std::string::npos) << t;
    EXPECT_NE(t.find("\nDISK2\n", next), std::string::npos) << t;
    EXPECT_EQ(term->keys_left(), 0u);
}

// The same on a changer of two floppy images that zip -s split an archive of 200
// members over: the central directory starts on the first image and ends on the
// second, so every member is read only when each question inserts its image.
TEST_F(IndexingTest, AZipSplitOverTwoImagesOfAChangerGivesEveryMember) {
    test::FatScratchDir images;
    for (const char* name : {"span1.img", "span2.img"})
        images.copy(std::string(TV_FIXTURES_DIR) + "/archive_disk/" + name, name);
    platform::map_drive('A', images.path("span?.img"));
    keys(" ");    // SPAN1: its part holds no end record
    keys("   ");  // SPAN2, then space for the previous disk and for the next
    keys("\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 2);
    const Lines lines = test::record_lines(first_file_of_disk(1));
    Lines expected = {".ID Root", "SPAN.ZIP Root"};
    for (int i = 1; i <= 200; ++i) {
        char member[16];
        std::snprintf(member, sizeof member, "  F%03d.TXT", i);
        expected.push_back(member);
    }
    expected.push_back("AFTER.TXT Root");
    EXPECT_EQ(lines, expected) << transcript();
    std::string t = transcript();
    EXPECT_EQ(count_of("is corrupted"), 1) << t;  // only the first part's
    // Each image is named as it goes in, as at the disk prompt.
    size_t previous = t.find("insert previous disk"), next = t.find("insert next disk");
    ASSERT_NE(next, std::string::npos) << t;
    EXPECT_NE(t.find("\nspan1.img\n", previous), std::string::npos) << t;
    EXPECT_NE(t.find("\nspan2.img\n", next), std::string::npos) << t;
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
