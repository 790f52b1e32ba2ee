// The screen takes the terminal window's size: the pager's prompt on the bottom
// row of an 80 x 24 window, pages as tall as a 120 x 40 one, a resize while a
// menu is shown.
#include <gtest/gtest.h>

#include <string>

#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/file.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// A database of one disk with 100 files, FILE000.TXT ... FILE099.TXT.
void write_files(TallyvolRun& run) {
    test::use_headless();
    apply_setting_defaults();
    write_default_configuration(run.dir.file("MY.CNF"));
    test::make_tables(200, 10, 5);
    int disk = test::add_test_disk("FLOPPY");
    // 100 files are more than either window has rows, so the first page is full and the pager has
    // to stop with its prompt.
    for (int i = 0; i < 100; ++i) {
        // Room for eight characters and the terminator; FILE099, the longest form here, takes
        // seven. The number also serves as the file's size.
        char name[9];
        std::snprintf(name, sizeof name, "FILE%03d", i);
        test::add_test_file(disk, 0, name, "TXT", static_cast<uint32_t>(i));
    }
    auto f = platform::open_file(run.dir.file("MY.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
}

// The files must be written before the program starts, since it reads them on its way to the main
// menu. Width is in columns and height in rows.
void start(TallyvolRun& run, int width, int height) {
    write_files(run);
    SessionOptions options;
    options.width = width;
    options.height = height;
    run.start({"MY", "="}, options);
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
}

// Quick find of every file, up to the first page's prompt.
void find_all(TallyvolRun& run) {
    run.s().keys("C-f");
    ASSERT_TRUE(run.s().wait_for("Filespec:")) << run.s().screen();
    run.s().type("*.*");
    run.s().keys("Enter");
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for("---Top:")) << run.s().screen();
    // The prompt's text can be seen before the rest of the page has been drawn, and the callers
    // compare whole rows.
    run.s().settle();
}

// Gives the first row that contains the text, counted from 0 at the top, or -1 when there is none.
// An expected row is never negative, so missing text fails the comparison.
int row_of(const std::vector<std::string>& rows, const std::string& text) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

struct PagerCase {
    int width, height;
};

class PagerSize : public ::testing::TestWithParam<PagerCase> {};

// Every expected position follows from the window. At 80 x 24 the heading is on row 0, the last
// file on row 22 and the prompt on row 23; at 120 x 40 the last two move to rows 38 and 39.
TEST_P(PagerSize, ThePageFillsTheWindowAndThePromptIsOnItsBottomRow) {
    const PagerCase c = GetParam();
    TallyvolRun run;
    start(run, c.width, c.height);
    find_all(run);
    std::vector<std::string> rows = run.s().rows();
    ASSERT_EQ(static_cast<int>(rows.size()), c.height);
    EXPECT_EQ(row_of(rows, "---Top:"), c.height - 1) << run.s().screen();
    EXPECT_EQ(row_of(rows, "page   1"), 0) << run.s().screen();
    // The page heading ends at the right edge of the window.
    EXPECT_EQ(rows[0].size(), static_cast<size_t>(c.width - 1)) << run.s().screen();
    // The files run down to the row above the prompt.
    EXPECT_EQ(rows[static_cast<size_t>(c.height - 2)].rfind("FILE", 0), 0u) << run.s().screen();
    EXPECT_EQ(run.s().screen().find("TALLYVOL needs"), std::string::npos);
    run.s().keys("q");
    EXPECT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
}

INSTANTIATE_TEST_SUITE_P(Windows, PagerSize,
                         ::testing::Values(PagerCase{80, 24}, PagerCase{120, 40}),
                         [](const auto& info) {
                             // The name becomes part of the test's name, as in 80x24, where
                             // googletest accepts only letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(TerminalSize, AResizeWhileAMenuIsShownGivesTheNextListingTheNewSize) {
    TallyvolRun run;
    start(run, 80, 24);
    // The program has started at 80 x 24 and is not restarted, so the listing below can have the
    // larger size only if the running program took it over.
    run.s().resize(120, 40);
    run.s().settle();
    EXPECT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    find_all(run);
    std::vector<std::string> rows = run.s().rows();
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(row_of(rows, "---Top:"), 39) << run.s().screen();
    // One less than the 120 columns, as in the paged test; a heading laid out for the old width
    // would end at 79.
    EXPECT_EQ(rows[0].size(), 119u) << run.s().screen();
}

TEST(TerminalSize, TheFileWindowUsesTheWholeWindow) {
    TallyvolRun run;
    // The file window has room for 8 names on each of 38 rows, 304 in all, so 400 names fill it
    // completely. Only the names matter here, so the files stay empty.
    for (int i = 0; i < 400; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.DIR", i);
        test::write_bytes(run.dir.file(name), "");
    }
    start(run, 120, 40);
    run.s().keys("g");
    ASSERT_TRUE(run.s().wait_for("Merge with in-memory database?")) << run.s().screen();
    run.s().keys("n");
    ASSERT_TRUE(run.s().wait_for("Enter/edit input database file name")) << run.s().screen();
    run.s().keys("Tab");
    ASSERT_TRUE(run.s().wait_for("Space/enter - select")) << run.s().screen();
    std::vector<std::string> rows = run.s().rows();
    // Counts the names on a row by their extension, resuming one character past each hit:
    // "F000.DIR F001.DIR" gives 2.
    auto names_in = [](const std::string& row) {
        size_t n = 0;
        for (size_t at = row.find(".DIR"); at != std::string::npos; at = row.find(".DIR", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(names_in(rows[1]), 8u) << run.s().screen();   // 120 columns of 15
    EXPECT_EQ(names_in(rows[37]), 8u) << run.s().screen();  // 38 rows above the two of help
    // Rows 0 to 37 hold names, so the two rows of help are 38 and 39, and this text belongs on the
    // very last one.
    EXPECT_EQ(row_of(rows, "Space/enter - select"), 39) << run.s().screen();
}

}  // namespace
}  // namespace tv::e2e
