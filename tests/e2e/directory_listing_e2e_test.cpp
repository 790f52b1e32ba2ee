// "^D list directory" in a real terminal: a folder longer than the screen, listed
// page by page below the main menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "catalog_fixture.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

std::string file_name(int i) {
    char name[24];  // room for any int, so the sanitizer build sees no truncation
    std::snprintf(name, sizeof name, "F%02d.TXT", i);
    return name;
}

TEST(DirectoryListing, EveryLineOfALongFolderIsOnScreenAtSomePrompt) {
    TallyvolRun run;
    const std::string folder = run.dir.file("FLOPPY");
    ASSERT_EQ(std::system(("mkdir " + shell_quote(folder)).c_str()), 0);
    for (int i = 1; i <= 70; ++i) test::write_bytes(folder + "/" + file_name(i), "x");
    SessionOptions options;
    options.env["TVLDRIVE_A"] = folder;
    run.start_to_main_menu(options);
    TmuxSession& s = run.s();
    s.settle();
    s.keys("C-d");
    ASSERT_TRUE(s.wait_for("or enter path and file spec")) << s.screen();
    s.keys("Enter");

    std::set<std::string> seen;
    int pages = 0;
    while (true) {
        // "--More-- - hit any key" or "Hit any key to return to menu..."
        ASSERT_TRUE(s.wait_for("it any key")) << s.screen();
        s.settle();
        const std::string screen = s.screen();
        for (int i = 1; i <= 70; ++i)
            if (screen.find("  " + file_name(i) + "\n") != std::string::npos)
                seen.insert(file_name(i));
        if (screen.find("Hit any key to return to menu") != std::string::npos) break;
        ASSERT_NE(screen.find("--More-- - hit any key"), std::string::npos) << screen;
        ASSERT_LT(++pages, 10) << screen;
        s.keys("Space");
        s.settle();
    }
    for (int i = 1; i <= 70; ++i) EXPECT_EQ(seen.count(file_name(i)), 1u) << file_name(i);
    EXPECT_EQ(pages, 3);  // the rows below the menu, then two full screens
}

}  // namespace
}  // namespace tv::e2e
