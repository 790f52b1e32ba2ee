// Disk maintenance and the volume listings in the real program, on the sample
// data of `make run`: a database merged into itself and listed, the sample
// changer indexed again and the old copies purged, volumes listed by free
// space, a disk renamed and one removed, duplicate and unique files found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "platform/host.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// Drives the real program through key presses in a terminal session and judges it by the text it
// draws. Each test gets its own run on copies of the sample configuration and catalogue, with the
// sample images as drive A. Keys mean different things in different menus, so a step waits for the
// expected prompt before the next key is sent, and each part of a test starts in the menu where
// the previous one ended. Both tests finish in the listing menu, from which the shared quit helper
// leaves without saving.
const std::string kSamples = std::string(TV_SOURCE_DIR) + "/samples";

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The sample configuration and catalogue copied into the run's folder, the
// sample images in drive A's changer.
void start_on_samples(TallyvolRun& run) {
    // The program opens the copies, so merging, renaming and removing never touch the files under
    // samples.
    for (const char* name : {"SAMPLE.CNF", "SAMPLE.DIR"})
        test::write_bytes(run.dir.file(name), test::read_bytes(kSamples + "/" + name));
    SessionOptions options;
    // The pattern makes each matching image one disk of the changer, which lets a test move on to
    // the next disk just by pressing the space bar.
    options.env["TVLDRIVE_A"] = kSamples + "/*.img";
    run.start({"SAMPLE.CNF", "SAMPLE.DIR"}, options);
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    run.s().settle();
}

// From the listing menu.
void quit_unsaved(TmuxSession& s) {
    // Escape leads from the listing menu back to the main menu, where Ctrl-Q brings up the exit
    // question; called from a deeper menu, the first wait would fail.
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();
    s.keys("C-q");
    ASSERT_TRUE(s.wait_for("Return to DOS?")) << s.screen();
    s.keys("y");
    int status = -1;
    EXPECT_TRUE(s.wait_exit(status));
}

// Today's date as the volume listing prints it ("mm/dd/yy", each in its width).
std::string today_column() {
    platform::LocalDate d = platform::today();
    char text[16];
    // Month is padded to six places, day and two-digit year to two, all with spaces: 6 May 1994
    // gives "     5/ 6/94", as in the listing rows expected further down.
    std::snprintf(text, sizeof text, "%6d/%2d/%2d", d.month, d.day, d.year % 100);
    return text;
}

// The merge leaves two copies of each of the four volumes. Indexing replaces one copy of each, and
// the purge must then drop the four old ones and keep those dated today.
TEST(Maintenance, MergedIntoItselfIndexedAgainAndPurged) {
    TallyvolRun run;
    start_on_samples(run);
    TmuxSession& s = run.s();

    s.keys("g");
    ASSERT_TRUE(s.wait_for("Merge with in-memory database?")) << s.screen();
    s.keys("y");
    ASSERT_TRUE(s.wait_for("input database file name")) << s.screen();
    // Enter accepts the file name already offered, which is how the database comes to be merged
    // with itself.
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    std::string screen = s.screen();
    EXPECT_NE(screen.find("SAMPLE.DIR Duplicate Volume Listing"), std::string::npos) << screen;
    // The trailing blanks tie each match to a padded name column; two hits mean both copies are
    // listed.
    for (const char* name : {"ARCHIVES    ", "BLANK    ", "LETTERS    ", "UTILITIES  "})
        EXPECT_EQ(count_of(screen, name), 2) << name << "\n" << screen;
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();

    // Each disk indexed again replaces the first copy of its name.
    s.keys("a");
    ASSERT_TRUE(s.wait_for("Tallyvol Indexing Menu")) << s.screen();
    s.keys("i");
    // The names follow the order of the images in the changer. The empty one stands for the disk
    // without a label, which stops at a naming prompt first.
    for (const char* name : {"UTILITIES", "LETTERS", "", "ARCHIVES"}) {
        ASSERT_TRUE(s.wait_for("Hit space bar to read next disk from drive A")) << s.screen();
        s.keys("Space");
        if (!*name) {
            ASSERT_TRUE(s.wait_for("Enter option L,E,^E,D,ENTER:")) << s.screen();
            s.keys("e");
            ASSERT_TRUE(s.wait_for("Enter name for this disk:")) << s.screen();
            s.type("blank");
            s.keys("Enter");
            // From here the named disk is checked like the others; the name typed in lower case is
            // shown in capitals.
            name = "BLANK";
        }
        ASSERT_TRUE(s.wait_for(std::string("Volume name: ") + name)) << s.screen();
        s.settle();
        const std::string question = s.screen();
        // Either wording will do, since both ask whether the known volume may be replaced.
        EXPECT_TRUE(question.find("re-index?") != std::string::npos ||
                    question.find("replace it?") != std::string::npos)
            << question;
        s.keys("Enter");  // Yes
    }
    // The prompt comes back after the fourth disk, and Enter instead of the space bar ends the
    // indexing.
    ASSERT_TRUE(s.wait_for("Hit space bar to read next disk from drive A")) << s.screen();
    s.keys("Enter");
    s.settle();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();

    s.keys("v");
    ASSERT_TRUE(s.wait_for("4 duplicates removed")) << s.screen();
    EXPECT_EQ(count_of(s.screen(), "- duplicate deleted"), 4) << s.screen();
    s.settle();

    s.keys("p");
    ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
    s.keys("C-v");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    std::vector<std::string> rows = s.rows();
    const std::vector<std::string> names = {"ARCHIVES", "BLANK", "LETTERS", "UTILITIES"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[2 + i].substr(0, names[i].size()), names[i]) << s.screen();
        // The sample catalogue's own dates are from 1994, so today's date shows that the newly
        // indexed copy survived the purge.
        EXPECT_NE(rows[2 + i].find(today_column()), std::string::npos) << s.screen();
    }
    // Volumes start at row 2, so four of them fill rows 2 to 5 and an empty row 6 rules out a
    // leftover duplicate.
    EXPECT_EQ(rows[6], "") << s.screen();
    s.keys("Space");
    s.settle();
    quit_unsaved(s);
}

TEST(Maintenance, VolumesByFreeSpaceRenameRemoveAndTheAnalyses) {
    TallyvolRun run;
    start_on_samples(run);
    TmuxSession& s = run.s();
    // Largest free space first: 707584, 266240, 159744, 141824 bytes.
    const std::vector<std::string> by_free = {"ARCHIVES", "UTILITIES", "BLANK", "LETTERS"};

    s.keys("p");
    ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
    s.keys("v");
    ASSERT_TRUE(s.wait_for("Enter sort option 0,1,2,3,U or ESC:")) << s.screen();
    s.keys("1");
    ASSERT_TRUE(s.wait_for("Print volume comments and categories?")) << s.screen();
    // Without comments and categories each volume takes a single line, which the row arithmetic
    // below relies on.
    s.keys("n");
    ASSERT_TRUE(s.wait_for("Output to Printer, Screen, Disk or Export (P/S/D/E)?")) << s.screen();
    s.keys("s");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    std::vector<std::string> rows = s.rows();
    EXPECT_EQ(rows[1],
              "  Volume     bytes free   bytes total   files   subdirs   indexed   bootable");
    for (size_t i = 0; i < by_free.size(); ++i)
        EXPECT_EQ(rows[2 + i].substr(0, by_free[i].size()), by_free[i]) << s.screen();
    s.keys("Space");
    s.settle();

    s.keys("v");
    ASSERT_TRUE(s.wait_for("Enter sort option 0,1,2,3,U or ESC:")) << s.screen();
    s.keys("1");
    ASSERT_TRUE(s.wait_for("Print volume comments and categories?")) << s.screen();
    s.keys("n");
    ASSERT_TRUE(s.wait_for("(P/S/D/E)?")) << s.screen();
    s.keys("d");
    ASSERT_TRUE(s.wait_for("Enter disk file name:")) << s.screen();
    s.type("VOLS.TXT");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Do you want headers in disk file?")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
    s.settle();
    const std::string file = test::read_bytes(run.dir.file("VOLS.TXT"));
    // Searching for the block lets any header precede it, while the form feed straight after
    // LETTERS proves that no further volume follows.
    size_t at = file.find(
        "ARCHIVES        707584       730112       40        2     5/ 6/94      N\r\n"
        "UTILITIES       266240       362496        9        3     5/ 6/94      Y\r\n"
        "BLANK           159744       160256        1        0     5/ 6/94      N\r\n"
        "LETTERS         141824       160256        5        2     5/ 6/94      N\r\n"
        "\f");
    EXPECT_NE(at, std::string::npos) << file;

    // Duplicate and unique files of the 55 records that are not .ID entries: the
    // sample archives hold the same files in each of their formats.
    const struct {
        // The two counts add up to the 55 records, 23 + 32, so each file is either duplicate or
        // unique.
        const char* key;
        const char* count;
    } analyses[] = {{"d", "23 of these match dup/unique/backedup criteria"},
                    {"u", "32 of these match dup/unique/backedup criteria"}};
    for (const auto& a : analyses) {
        s.keys(a.key);
        ASSERT_TRUE(s.wait_for("Enter/edit list of desired options")) << s.screen();
        // Enter at this and the next two prompts keeps the offered answers, so both analyses run
        // under the same criteria.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Require matching date and time")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Require matching size")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for(a.count)) << s.screen();
        ASSERT_TRUE(s.wait_for("(P/S/D/E)?")) << s.screen();
        s.keys("s");
        ASSERT_TRUE(s.wait_for(" File Listing")) << s.screen();
        s.settle();
        if (*a.key == 'd') {
            EXPECT_NE(s.screen().find("A        TXT"), std::string::npos) << s.screen();
        }
        s.keys("q");
        ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
        s.settle();
    }

    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();
    s.keys("n");
    ASSERT_TRUE(s.wait_for("Enter old disk name:")) << s.screen();
    s.type("letters");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Enter new disk name:")) << s.screen();
    s.type("mail");
    s.keys("Enter");
    // The name is padded to eleven characters before the next word, hence the eight blanks after
    // MAIL.
    ASSERT_TRUE(s.wait_for("Name changed to MAIL        in database.")) << s.screen();
    s.settle();

    s.keys("r");
    ASSERT_TRUE(s.wait_for("to return to main menu:")) << s.screen();
    s.keys("e");
    ASSERT_TRUE(s.wait_for("Enter name of volume to remove:")) << s.screen();
    s.type("blank");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Volume BLANK       deleted")) << s.screen();
    s.keys("Enter");
    s.settle();

    s.keys("p");
    ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
    s.keys("C-v");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    rows = s.rows();
    // MAIL takes the place of LETTERS and BLANK is gone, so three volumes fill rows 2 to 4 and row
    // 5 must be empty.
    const std::vector<std::string> left = {"ARCHIVES", "MAIL", "UTILITIES"};
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(rows[2 + i].substr(0, left[i].size()), left[i]) << s.screen();
    EXPECT_EQ(rows[5], "") << s.screen();
    s.keys("Space");
    s.settle();
    quit_unsaved(s);
}

}  // namespace
}  // namespace tv::e2e
