// "^D list directory" in a real terminal: a folder longer than the screen, listed
// page by page below the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

std::string file_name(int i) {
    char name[24];  // room for any int: the compiler warns of less
    std::snprintf(name, sizeof name, "F%02d.TXT", i);
    return name;
}

// "^D list directory" of drive A (the folder) from the main menu, page by page:
// each page is handed over while its prompt waits ("--More-- - hit any key", or
// "Hit any key to return to menu..." at the end).  Gives the number of "--More--"
// pages before the last.
int list_directory_pages(TallyvolRun& run, const std::string& folder,
                         const std::function<void(TmuxSession&)>& on_page) {
    SessionOptions options;
    options.env["TVLDRIVE_A"] = folder;
    run.start_to_main_menu(options);
    TmuxSession& s = run.s();
    s.settle();
    s.keys("C-d");
    EXPECT_TRUE(s.wait_for("or enter path and file spec")) << s.screen();
    s.keys("Enter");
    for (int pages = 0;; ++pages) {
        EXPECT_TRUE(s.wait_for("it any key")) << s.screen();
        s.settle();
        on_page(s);
        const std::string screen = s.screen();
        if (screen.find("Hit any key to return to menu") != std::string::npos) return pages;
        EXPECT_NE(screen.find("--More-- - hit any key"), std::string::npos) << screen;
        if (pages >= 10) {
            ADD_FAILURE() << "the listing does not end: " << screen;
            return pages;
        }
        s.keys("Space");
        s.settle();
    }
}

TEST(DirectoryListing, EveryLineOfALongFolderIsOnScreenAtSomePrompt) {
    TallyvolRun run;
    const std::string folder = run.dir.file("FLOPPY");
    ASSERT_EQ(std::system(("mkdir " + shell_quote(folder)).c_str()), 0);
    for (int i = 1; i <= 70; ++i) test::write_bytes(folder + "/" + file_name(i), "x");
    std::set<std::string> seen;
    const int pages = list_directory_pages(run, folder, [&](TmuxSession& s) {
        const std::string screen = s.screen();
        for (int i = 1; i <= 70; ++i)
            if (screen.find("  " + file_name(i) + "\n") != std::string::npos)
                seen.insert(file_name(i));
    });
    for (int i = 1; i <= 70; ++i) EXPECT_EQ(seen.count(file_name(i)), 1u) << file_name(i);
    EXPECT_EQ(pages, 3);  // the rows below the menu, then two full screens
}

// The rows a line of the listing takes on an 80-column screen: a longer line wraps.
std::vector<std::string> screen_rows_of(const std::string& line) {
    std::vector<std::string> rows;
    for (size_t at = 0; at < line.size(); at += 80) rows.push_back(line.substr(at, 80));
    return rows;
}

// Deep folders give lines wider than the screen: each takes the rows it wraps
// onto, so the lines before it stay on screen until the prompt.
TEST(DirectoryListing, LinesWiderThanTheScreenKeepEveryLineOnScreen) {
    TallyvolRun run;
    const std::string floppy = run.dir.file("FLOPPY");
    // A:\AAAAAAAA\...\GGGGGGGG\, whose "No files match" line wraps; in it a folder
    // whose heading fills the row exactly, and a dozen empty ones.
    std::string dos = "A:\\", host = floppy;
    std::vector<std::string> listing = {"Volume is not labeled"};
    for (char c = 'A'; c <= 'G'; ++c) {
        listing.push_back(dos + "*.*");
        listing.push_back("No files match " + dos + "*.*");
        const std::string name(8, c);
        dos += name + "\\";
        host += "/" + name;
    }
    listing.push_back(dos + "*.*");
    listing.push_back("No files match " + dos + "*.*");
    std::filesystem::create_directories(host + "/HHHHHHHH.H");
    listing.push_back(dos + "HHHHHHHH.H\\*.*");
    ASSERT_EQ(listing.back().size(), 80u);
    for (int i = 1; i <= 5; ++i) {
        test::write_bytes(host + "/HHHHHHHH.H/" + file_name(i), "x");
        listing.push_back("  " + file_name(i));
    }
    for (int i = 1; i <= 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%07d", i);
        std::filesystem::create_directories(host + "/" + name);
        listing.push_back(dos + name + "\\*.*");
        listing.push_back("No files match " + dos + name + "\\*.*");
    }

    std::set<std::string> seen;
    list_directory_pages(run, floppy, [&](TmuxSession& s) {
        const std::vector<std::string> rows = s.rows();
        // A line is seen when all its rows stand one below the other.
        for (const std::string& line : listing) {
            const std::vector<std::string> wanted = screen_rows_of(line);
            for (size_t y = 0; y + wanted.size() <= rows.size(); ++y)
                if (std::equal(wanted.begin(), wanted.end(), rows.begin() + y)) seen.insert(line);
        }
    });
    for (const std::string& line : listing) EXPECT_EQ(seen.count(line), 1u) << line;
}

}  // namespace
}  // namespace tv::e2e
