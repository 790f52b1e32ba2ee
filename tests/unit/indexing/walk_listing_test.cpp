// The walk on screen (Listing mode), the file window's name lists, and the hand-off
// of recorded files to the archive and image readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "indexing/walk/name_list.h"
#include "indexing/walk/reader_dispatch.h"
#include "indexing/walk/tvlifl.h"
#include "indexing/walk/walk_state.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::IndexingTest;

TEST_F(IndexingTest, ListingShowsTheTreeAndRecordsNothing) {
    tree.file("b.txt");
    tree.file("a.txt");
    tree.file("sub/c.txt");
    tree.dir("empty");
    diskadd(IndexMode::Listing);
    EXPECT_NE(transcript().find("Volume is not labeled\nA:\\*.*\n  A.TXT\n  B.TXT\nA:\\EMPTY\\*.*\n"
                                "No files match A:\\EMPTY\\*.*\nA:\\SUB\\*.*\n  C.TXT\n"),
              std::string::npos)
        << transcript();
    // No prompt for a disk, and one disk only.
    EXPECT_EQ(count_of("Hit space bar"), 0);
    Catalog& c = catalog();
    EXPECT_EQ(c.file_count, 0);
    EXPECT_EQ(c.subdir_count, 1);
    EXPECT_EQ(c.disk_count, 0);
    EXPECT_FALSE(c.changed);
}

// "^D list directory": a typed path and file spec lists that directory's matching
// files, Enter the whole tree of the first indexing drive, Esc nothing.
TEST_F(IndexingTest, TheListDirectoryAction) {
    tree.file("top.txt");
    tree.file("sub/one.txt");
    tree.file("sub/two.doc");
    struct Case {
        const char* typed;
        std::string listed;  // empty: nothing listed
        bool back_to_menu;
    } cases[] = {
        {"a:\\sub\\*.txt\r ", "A:\\SUB\\*.TXT\n  ONE.TXT\n", true},
        {"\r ", "A:\\*.*\n  TOP.TXT\nA:\\SUB\\*.*\n  ONE.TXT\n  TWO.DOC\n", true},
        {"\x1b", "", false},
    };
    for (const Case& c : cases) {
        term->clear_stream();
        keys(c.typed);
        list_directory_action();
        std::string t = transcript();
        EXPECT_NE(t.find("Hit return for all files on disk A, or enter path and file spec\n"),
                  std::string::npos);
        if (!c.listed.empty()) {
            EXPECT_NE(t.find(c.listed), std::string::npos) << t;
        } else {
            EXPECT_EQ(t.find("TOP.TXT"), std::string::npos) << t;
        }
        EXPECT_EQ(count_of("Hit any key to return to menu..."), c.back_to_menu ? 1 : 0);
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(catalog().file_count, 0);
    }
}

TEST_F(IndexingTest, AFullScreenOfListingGetsTheMorePrompt) {
    for (int i = 1; i <= 30; ++i) tree.file((i < 10 ? "f0" : "f") + std::to_string(i) + ".txt");
    // The "DOS" method's console scrolls the whole screen, under a menu too.
    for (int scroll_top : {0, 18}) {
        term->clear_stream();
        screen_state().scroll_top = scroll_top;
        keys(" ");
        diskadd(IndexMode::Listing);
        std::string t = transcript();
        EXPECT_EQ(count_of("--More--"), 1);
        // The label line is not counted: the heading is line 2, F22 line 24.
        size_t more = t.find("--More--");
        EXPECT_LT(t.find("  F22.TXT"), more);
        EXPECT_GT(t.find("  F23.TXT"), more);
        EXPECT_NE(t.find("  F30.TXT"), std::string::npos);
    }
}

// Keys typed while a listing runs: Ctrl-C stops it, Ctrl-S pauses it until the next
// key (which is dropped), anything else waits for the next prompt.
TEST_F(IndexingTest, KeysDuringAListing) {
    tree.file("a.txt");
    tree.file("b.txt");
    tree.file("sub/c.txt");
    struct Case {
        std::vector<uint16_t> typed;
        bool complete;
        int kept;  // key bytes left in the typeahead queue
    } cases[] = {
        {{key::ctrl('C')}, false, 0},
        {{key::ctrl('S'), 'x'}, true, 0},
        {{key::ctrl('S'), key::kF1}, true, 2},
        {{'q'}, true, 1},
    };
    for (const Case& c : cases) {
        term->clear_stream();
        reset_keyboard();
        platform::clear_abort();
        for (uint16_t k : c.typed) term->push_key(k);
        diskadd(IndexMode::Listing);
        std::string t = transcript();
        EXPECT_NE(t.find("  A.TXT"), std::string::npos);
        EXPECT_EQ(t.find("  B.TXT") != std::string::npos, c.complete) << t;
        EXPECT_EQ(t.find("A:\\SUB\\*.*") != std::string::npos, c.complete) << t;
        EXPECT_EQ(keyboard_state().count, c.kept);
    }
}

TEST_F(IndexingTest, NameListsForTheFileWindow) {
    tree.file("top.txt");
    tree.file("sub/inner/deep.txt");
    tree.file("sub/one.txt");
    tree.file("sub/.hidden/x.txt");
    EXPECT_EQ(read_name_list("A:\\SUB\\*.*", true), (Lines{"..", "INNER"}));
    EXPECT_EQ(read_name_list("A:\\SUB\\*.*", false), (Lines{"ONE.TXT"}));
    EXPECT_EQ(read_name_list("A:\\*.TXT", false), (Lines{"TOP.TXT"}));
    EXPECT_EQ(read_name_list("A:\\*.*", true), (Lines{"SUB"}));  // no ".." at the root
    settings().index_hidden = 1;
    EXPECT_EQ(read_name_list("A:\\SUB\\*.*", true).size(), 3u);
    // A limit or Ctrl-C that ended an indexing run does not empty the file window.
    catalog().limit_reached = true;
    platform::request_abort();
    EXPECT_EQ(read_name_list("A:\\SUB\\*.*", false), (Lines{"ONE.TXT"}));
    EXPECT_EQ(catalog().file_count, 0);
}

struct ReaderCall {
    std::string reader, search_spec, name;
    int value;
};
std::vector<ReaderCall> calls;
void first_reader(const char* search_spec, const char* name, int v) {
    calls.push_back({"first", search_spec, name, v});
}
void second_reader(const char* search_spec, const char* name, int v) {
    calls.push_back({"second", search_spec, name, v});
}

TEST_F(IndexingTest, TheFirstSwitchedOnRowMatchingTheExtensionGetsTheFile) {
    const ReaderRow rows[] = {
        {"ZIP", first_reader, kRowZip},
        {"A??", first_reader, kRowArj},
        {"ARJ", second_reader, kRowLbr},
    };
    struct Case {
        const char* ext;
        uint16_t zip, arj;
        const char* reader;  // null: none
        int value;
    } cases[] = {
        {"ZIP", 2, 1, "first", 2},  {"ZIP", 0, 1, nullptr, 0}, {"ARJ", 1, 1, "first", 1},
        {"ARJ", 1, 0, "second", 1}, {"A", 1, 1, "first", 1},   {"TXT", 1, 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        settings().archive_switch[kRowZip] = c.zip;
        settings().archive_switch[kRowArj] = c.arj;
        FileRecord f;
        std::strcpy(f.ext, c.ext);
        dispatch_reader("A:\\DIR\\*.*", "GAMES.X", f, rows);
        if (!c.reader) {
            EXPECT_TRUE(calls.empty()) << c.ext;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.ext;
        EXPECT_EQ(calls[0].reader, c.reader) << c.ext;
        EXPECT_EQ(calls[0].value, c.value) << c.ext;
        EXPECT_EQ(calls[0].search_spec, "A:\\DIR\\*.*");
        EXPECT_EQ(calls[0].name, "GAMES.X");
    }
}

// The walk hands a picture to its reader, which finds the file by the directory's
// specification and describes it in the record's category.
TEST_F(IndexingTest, ThePictureReaderDescribesAFileTheWalkRecorded) {
    tree.file("art/color256.gif",
              test::read_bytes(std::string(TV_FIXTURES_DIR) + "/pictures/COLOR256.GIF"));
    for (uint16_t on : {1, 0}) {
        test::make_tables(400, 60, 20);
        settings().archive_switch[kRowGif] = on;
        walk_state().current_subdir = 0;
        tvlifl("A:\\", IndexMode::Normal, false);
        ASSERT_EQ(test::record_lines().back(), "COLOR256.GIF \\ART");
        const char* category = file_at(static_cast<uint16_t>(catalog().file_count - 1)).category;
        if (on)
            EXPECT_STREQ(category, "320x200x256");
        else
            EXPECT_EQ(category, nullptr);
    }
}

// A ZIP file's members follow its record directly; "Only comments" gives the
// archive its comment without members, " NO" leaves it a plain file.
TEST_F(IndexingTest, ArchiveMembersFollowTheirArchive) {
    tree.file("games.zip",
              test::read_bytes(std::string(TV_FIXTURES_DIR) + "/archives/MEMBERS.ZIP"));
    tree.file("zz.txt");
    settings().extract_comments = 1;
    struct Case {
        uint16_t zip_switch;
        Lines records;
        const char* comment;
    } cases[] = {
        {kSwitchYes,
         {"GAMES.ZIP Root", "  A.TXT", "  ", "  README.TXT", "  NOTES.DOC", "ZZ.TXT Root"},
         "Games, 1995"},
        {kSwitchOnlyComments, {"GAMES.ZIP Root", "ZZ.TXT Root"}, "Games, 1995"},
        {kSwitchNo, {"GAMES.ZIP Root", "ZZ.TXT Root"}, nullptr},
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        settings().archive_switch[kRowZip] = c.zip_switch;
        walk_state().current_subdir = 0;
        tvlifl("A:\\", IndexMode::Normal, false);
        EXPECT_EQ(test::record_lines(), c.records) << c.zip_switch;
        const char* comment = file_at(0).comment;
        EXPECT_EQ(comment ? std::string(comment) : "-", c.comment ? c.comment : "-");
        for (uint32_t i = 1; i + 1 < catalog().file_count; ++i) EXPECT_EQ(file_at(i).parent, 0);
    }
}

}  // namespace
}  // namespace tv
