// The directory walk on a directory drive: the order of records and
// subdirectories, what is taken and left, categories, and the walk's limits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/walk/tvlifl.h"
#include "indexing/walk/walk_guard.h"
#include "indexing/walk/walk_state.h"
#include "platform/memory.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;

class WalkTree : public test::IndexingTest {
  protected:
    // The walk of disk 0 from its root, as the indexing run starts it.
    void walk(const char* root = "A:\\") {
        walk_state().current_subdir = 0;
        tvlifl(root, IndexMode::Normal, false);
    }
};

TEST_F(WalkTree, FilesComeBeforeSubdirectoriesWhichAreWalkedDepthFirst) {
    tree.file("zeta.txt", "z");
    tree.file("alpha.txt", "a");
    tree.file("games/tetris.com", "t");
    tree.file("games/doom/doom.exe", "d");
    tree.file("games/doom/readme.txt", "r");
    tree.file("games/zork/zork.dat", "z");
    tree.file("docs/manual.doc", "m");
    walk();
    EXPECT_EQ(
        test::record_lines(),
        (Lines{"ALPHA.TXT Root", "ZETA.TXT Root", ".ID \\DOCS", "MANUAL.DOC \\DOCS", ".ID \\GAMES",
               "TETRIS.COM \\GAMES", ".ID \\GAMES\\DOOM", "DOOM.EXE \\GAMES\\DOOM",
               "README.TXT \\GAMES\\DOOM", ".ID \\GAMES\\ZORK", "ZORK.DAT \\GAMES\\ZORK"}));
    // Subdirectory entries are numbered in the same pre-order.
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\DOCS", "\\GAMES", "\\GAMES\\DOOM", "\\GAMES\\ZORK"}));
    const FileRecord& doom = file_at(7);
    EXPECT_EQ(doom.size, 1u);
    EXPECT_EQ(doom.disk, 0);
    EXPECT_EQ(catalog().subdir_disks[3], 0);
}

TEST_F(WalkTree, WithoutIdEntriesOnlyFilesAreRecorded) {
    settings().make_id_entries = 0;
    tree.file("a/b/c.txt");
    walk();
    EXPECT_EQ(test::record_lines(), (Lines{"C.TXT \\A\\B"}));
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\A", "\\A\\B"}));
}

TEST_F(WalkTree, ADirectoryWithOnlySubdirectoriesIsReportedAndStillWalked) {
    tree.file("only/inner/file.txt");
    walk();
    std::string t = transcript();
    EXPECT_NE(t.find("No files match A:\\*.*\n"), std::string::npos);
    EXPECT_NE(t.find("No files match A:\\ONLY\\*.*\n"), std::string::npos);
    EXPECT_EQ(t.find("No files match A:\\ONLY\\INNER\\*.*"), std::string::npos);
    EXPECT_EQ(test::record_lines().back(), "FILE.TXT \\ONLY\\INNER");
}

TEST_F(WalkTree, HiddenFilesAndDirectoriesOnlyWithIndexHidden) {
    tree.file("plain.txt");
    tree.file(".secret");
    tree.file(".cache/inside.txt");
    for (int hidden : {0, 1}) {
        test::make_tables(400, 60, 20);
        settings().index_hidden = static_cast<uint16_t>(hidden);
        walk();
        Lines lines = test::record_lines();
        EXPECT_EQ(lines.size(), hidden ? 4u : 1u) << "hidden " << hidden;
        EXPECT_EQ(test::subdir_lines().size(), hidden ? 1u : 0u) << "hidden " << hidden;
        bool inside = false;
        for (const std::string& l : lines) inside = inside || l.starts_with("INSIDE.TXT");
        EXPECT_EQ(inside, hidden == 1);
    }
}

TEST_F(WalkTree, AutomaticCategories) {
    tree.file("top.txt");
    tree.file("sub/low.txt");
    struct Case {
        uint16_t on;
        const char* text;
        const char* file_category;  // null: none
        const char* id_entry_category;
    } cases[] = {
        {0, "GAMES", nullptr, nullptr},
        {1, "GAMES", "GAMES", "GAMES"},
        // An empty string gives files nothing, subdirectory entries an empty text.
        {1, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        settings().auto_category = c.on;
        std::strcpy(settings().auto_category_text, c.text);
        walk();
        ASSERT_EQ(test::record_lines(), (Lines{"TOP.TXT Root", ".ID \\SUB", "LOW.TXT \\SUB"}));
        for (uint16_t i : {0, 2}) {
            const char* got = file_at(i).category;
            if (c.file_category)
                EXPECT_STREQ(got, c.file_category);
            else
                EXPECT_EQ(got, nullptr);
        }
        const char* id = file_at(1).category;
        if (c.id_entry_category)
            EXPECT_STREQ(id, c.id_entry_category);
        else
            EXPECT_EQ(id, nullptr);
    }
}

TEST_F(WalkTree, LimitsStopTheWalkAndKeepWhatWasCommitted) {
    for (int i = 0; i < 5; ++i) tree.file("d" + std::to_string(i) + "/f.txt");
    // Room for 3 subdirectory entries besides Root (one slot always stays free).
    test::make_tables(400, 5, 20);
    keys(" ");
    walk();
    EXPECT_TRUE(catalog().limit_reached);
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\D0", "\\D1", "\\D2"}));
    EXPECT_EQ(test::record_lines().size(), 6u);
    EXPECT_EQ(count_of("Reached limit of 5 subdirectories"), 1);
    for (uint32_t i = catalog().subdir_count; i < 5; ++i)
        EXPECT_EQ(catalog().subdir_paths[i], nullptr);
}

// A folder of more entries than the file table has room for is searched by each
// scan: its files and its subdirectories are found just the same, in order.
TEST_F(WalkTree, AFolderOfManyEntriesIsWalkedLikeASmallOne) {
    settings().make_id_entries = 0;
    test::make_tables(3100, 1300, 20);
    for (int i = 0; i < 3000; ++i) tree.file("big/f" + std::to_string(10000 + i) + ".txt");
    for (int i = 0; i < 1200; ++i) tree.dir("big/d" + std::to_string(10000 + i));
    tree.file("big/d10600/inner.txt");
    keys(std::string(100, ' '));  // the More prompts of the empty folders' lines
    walk();
    Lines records = test::record_lines();
    ASSERT_EQ(records.size(), 3001u);
    EXPECT_EQ(records.front(), "F10000.TXT \\BIG");
    EXPECT_EQ(records[2999], "F12999.TXT \\BIG");
    EXPECT_EQ(records.back(), "INNER.TXT \\BIG\\D10600");
    EXPECT_EQ(test::subdir_lines().size(), 1201u);
}

// The database file holds paths of at most 254 characters: the walk does not go
// below a directory whose path would be longer, says so, and goes on.
TEST_F(WalkTree, PathsTooLongForTheDatabaseAreNotEntered) {
    std::string deep;
    for (int level = 0; level < 21; ++level) deep += "abcdefgh.ijk/";
    tree.file(deep + "bottom.txt");
    tree.file("zz/last.txt");
    // The "No files match" lines of the deep levels wrap over up to four rows: the
    // screen fills twice.
    keys("  ");
    walk();
    EXPECT_EQ(count_of("--More--"), 2);
    EXPECT_EQ(term->keys_left(), 0u);
    Lines dirs = test::subdir_lines();
    ASSERT_EQ(dirs.size(), 19u + 1u);
    EXPECT_EQ(dirs[18].size(), 19u * 13u);
    EXPECT_EQ(dirs.back(), "\\ZZ");
    EXPECT_EQ(test::record_lines().back(), "LAST.TXT \\ZZ");
    EXPECT_EQ(count_of("Path too long to catalogue, not entered: A:\\ABCDEFGH.IJK\\"), 1);

    // And what was recorded reads back.
    test::TempDir dir;
    std::string name = dir.file("DEEP.DIR");
    test::add_test_disk("DEEP");
    ASSERT_TRUE(test::save_catalog(name));
    test::make_tables(400, 60, 20);
    test::load_catalog(name);
    EXPECT_EQ(test::subdir_lines(), dirs);
}

// A directory the host will not let us read is walked as an empty one.
TEST_F(WalkTree, AnUnreadableDirectoryIsLikeAnEmptyOne) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every directory";
    tree.file("locked/inside.txt");
    tree.file("open/seen.txt");
    tree.set_mode("locked", 0);
    walk();
    tree.set_mode("locked", 0755);
    EXPECT_EQ(test::record_lines(), (Lines{".ID \\LOCKED", ".ID \\OPEN", "SEEN.TXT \\OPEN"}));
    EXPECT_EQ(count_of("No files match A:\\LOCKED\\*.*"), 1);
}

// Whatever allocation fails, the walk reports it and stops; every committed
// subdirectory has its path, and nothing is left allocated once the catalogue is
// released.
TEST_F(WalkTree, EveryLackOfMemoryIsReportedAndLeavesASoundCatalogue) {
    tree.file("top.txt");
    tree.file("sub/inner/deep.txt");
    tree.file("sub/two.txt");
    settings().auto_category = 1;
    std::strcpy(settings().auto_category_text, "CAT");
    reset_catalog();
    const int64_t baseline = mem::used_bytes();
    for (int64_t room = 0; room < 1400; room += 3) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        for (int i = 0; i < 8; ++i) term->push_key(' ');
        mem::set_budget(mem::used_bytes() + room);
        walk();
        mem::set_budget(mem::default_budget());
        Catalog& c = catalog();
        for (uint16_t i = 1; i < c.subdir_count; ++i) EXPECT_NE(c.subdir_paths[i], nullptr) << room;
        bool short_of_memory = transcript().find("Out of memory in") != std::string::npos;
        EXPECT_EQ(
            c.limit_reached || transcript().find("Out of memory in filedirx") != std::string::npos,
            short_of_memory)
            << room;
        if (!short_of_memory) {
            EXPECT_EQ(c.file_count, 7) << room;
        }
        reset_catalog();
        EXPECT_EQ(mem::used_bytes(), baseline) << room;
    }
}

// A directory is known by what it is, not by the path it was reached by.
TEST_F(WalkTree, TheGuardKnowsADirectoryByItsIdentity) {
    tree.file("sub/inner/x.txt");
    WalkGuard guard;
    guard.enter(guard.visit("A:\\"));
    guard.enter(guard.visit("A:\\SUB"));
    EXPECT_FALSE(guard.is_loop(guard.visit("A:\\SUB\\INNER")));
    EXPECT_TRUE(guard.is_loop(guard.visit("A:\\SUB\\INNER\\..")));
    EXPECT_TRUE(guard.is_loop(guard.visit(tree.root())));
    guard.leave();
    EXPECT_FALSE(guard.is_loop(guard.visit("A:\\SUB")));
    // A directory that is not there has no identity and cannot be a loop.
    EXPECT_FALSE(guard.visit("A:\\NONE").known);
}

}  // namespace
}  // namespace tv
