// Long names on a real terminal: a FAT image that mtools wrote with names in
// several scripts (accented Latin that code page 437 has and lacks, CJK, a symbol,
// a decomposed accent), indexed from the menu with "Show Long names" on.  The
// quick find and the disk covers show every character, wide ones over two
// columns, and every row keeps its columns and the cover frame its edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fat_fixtures.h"
#include "platform/terminal/glyph.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

constexpr const char* kNandu =
    "\xC3\x91"
    "and\xC3\xBA \xE6\x9D\xB1\xE4\xBA\xAC.jpg";                // Ñandú 東京
constexpr const char* kCafe = "caf\xC3\xA9 \xE2\x98\x95.txt";  // café ☕
constexpr const char* kLodz =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA notes.txt";                                // Łódź
constexpr const char* kDecomposed = "Cre\xCC\x80me.txt";  // Crème, NFD
// Twenty-five CJK characters, fifty columns; twice over, a name longer than a row.
constexpr const char* kCities =
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xA4\xA7\xE9\x98\xAA\xE5\x90\x8D\xE5\x8F\xA4\xE5\xB1\x8B"
    "\xE6\x9C\xAD\xE5\xB9\x8C\xE7\xA6\x8F\xE5\xB2\xA1\xE6\xA8\xAA\xE6\xB5\x9C\xE7\xA5\x9E"
    "\xE6\x88\xB8\xE4\xBA\xAC\xE9\x83\xBD\xE5\xA5\x88\xE8\x89\xAF\xE5\xBA\x83\xE5\xB3\xB6"
    "\xE4\xBB\x99\xE5\x8F\xB0\xE7\x86\x8A\xE6\x9C\xAC";

// The columns a row of UTF-8 takes on the terminal, and the column where the
// last `mark` of it starts (-1 without one).
struct Columns {
    int width = 0, last_mark = -1;
};
Columns columns_of(const std::string& row, char32_t mark = 0) {
    Columns c;
    for (size_t i = 0; i < row.size();) {
        const unsigned char b = static_cast<unsigned char>(row[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < row.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(row[i + k]) & 0x3F);
        if (cp == mark) c.last_mark = c.width;
        c.width += platform::char_columns(cp);
        i += n;
    }
    return c;
}

void make_image(const std::string& image, const std::string& host) {
    const std::string mtools = "MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null LC_ALL=C.UTF-8 ";
    int status = 0;
    test::run_command("mkfs.fat -C -n SCRIPTS " + test::shell_quote(image) + " 360 >/dev/null",
                      &status);
    ASSERT_EQ(status, 0);
    test::write_bytes(host, "text");
    for (const std::string& name :
         {std::string(kNandu), std::string(kCafe), std::string(kLodz), std::string(kDecomposed),
          std::string(kCities) + kCities + ".txt"}) {
        test::run_command(mtools + "mcopy -i " + test::shell_quote(image) + " " +
                              test::shell_quote(host) + " " + test::shell_quote("::/" + name),
                          &status);
        ASSERT_EQ(status, 0) << name;
    }
}

TEST(LongNamesOnScreen, EveryCharacterShowsAndTheColumnsHold) {
    if (!test::have_program("mcopy") || !test::have_program("mkfs.fat"))
        GTEST_SKIP() << "mtools or mkfs.fat is not installed";
    TallyvolRun run;
    ASSERT_NO_FATAL_FAILURE(make_image(run.dir.file("scripts.img"), run.dir.file("x")));
    SessionOptions options;
    options.height = 72;  // a whole cover on the screen
    options.env["TVLDRIVE_A"] = run.dir.file("scripts.img");
    options.env["TVLPRINT"] = std::string(TV_SOURCE_DIR) + "/samples/PLAIN.DEF";
    run.start_to_main_menu(options);
    ASSERT_NO_FATAL_FAILURE(run.index_one_disk("SCRIPTS"));
    TmuxSession& s = run.s();
    ASSERT_NO_FATAL_FAILURE(run.show_long_names());
    ASSERT_NO_FATAL_FAILURE(run.quick_find("*.*"));
    const std::string screen = s.screen();
    for (const char* name : {kNandu, kCafe, kLodz, "Cre\xCC\x80me.txt"})
        EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
    // The long CJK name wraps within the rows, never between the halves of a
    // character: a row of it, and the rest on the next.
    const std::vector<std::string> rows = s.rows();
    int cities_row = -1;
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_LE(columns_of(rows[y]).width, 80) << rows[y];
        if (rows[y].find("\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xA4\xA7") != std::string::npos)
            cities_row = static_cast<int>(y);
    }
    ASSERT_GE(cities_row, 0) << screen;
    ASSERT_LT(cities_row + 1, static_cast<int>(rows.size()));
    EXPECT_NE(rows[cities_row + 1].find("\xE7\x86\x8A\xE6\x9C\xAC.txt"), std::string::npos)
        << screen;
    EXPECT_GE(columns_of(rows[cities_row]).width, 78) << screen;
    // Every entry's fixed columns line up: the volume stands in the same terminal
    // columns whatever names the rows hold (the label and five files).
    std::vector<int> volume_columns;
    for (const std::string& row : rows)
        if (size_t at = row.find("SCRIPTS      Root"); at != std::string::npos)
            volume_columns.push_back(columns_of(row.substr(0, at)).width);
    ASSERT_EQ(volume_columns.size(), 6u) << screen;
    for (int c : volume_columns) EXPECT_EQ(c, volume_columns[0]) << screen;
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();

    // The disk cover on the screen: each framed row ends at the frame's edge.
    s.keys("p");
    ASSERT_TRUE(s.wait_for("File/volume listing Menu")) << s.screen();
    s.type("c");
    ASSERT_TRUE(s.wait_for("Enter/edit printer configuration file name, TAB popup:")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("How many columns for disk covers:")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Output to Printer, Screen or Disk (P/S/D)?")) << s.screen();
    s.type("s");
    ASSERT_TRUE(s.wait_for("Enter list of selection options")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Enter/edit sort options")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    const std::string cover = s.screen();
    EXPECT_NE(cover.find(kCafe), std::string::npos) << cover;
    std::vector<int> edges;
    for (const std::string& row : s.rows()) {
        const Columns c = columns_of(row, U'\u2502');
        if (c.last_mark > 0) edges.push_back(c.last_mark);
    }
    ASSERT_GE(edges.size(), 4u) << cover;
    for (int e : edges) EXPECT_EQ(e, edges[0]) << cover;
    s.keys("Space");
}

}  // namespace
}  // namespace tv::e2e
