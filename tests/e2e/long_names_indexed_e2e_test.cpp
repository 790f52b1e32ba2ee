// Long names read by the real program: a FAT image that mtools wrote with long
// names, lower-case names and a folder with a long name, indexed from the menu and
// found again by "^F quick find" with "Show Long names" on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalog/catalog.h"
#include "fat_fixtures.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

TEST(LongNamesIndexed, AnImageIndexedFromTheMenuShowsItsLongNames) {
    if (!test::have_program("mcopy") || !test::have_program("mkfs.fat"))
        GTEST_SKIP() << "mtools or mkfs.fat is not installed";
    TallyvolRun run;
    const std::string image = run.dir.file("long.img");
    const std::string mtools = "MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null LC_ALL=C.UTF-8 ";
    int status = 0;
    test::run_command("mkfs.fat -C -n LONGNAMES " + test::shell_quote(image) + " 360 >/dev/null",
                      &status);
    ASSERT_EQ(status, 0);
    const std::string host = run.dir.file("x");
    test::write_bytes(host, "text");
    for (const char* name :
         {"::/Long File Name.txt", "::/readme.txt", "::/caf\xc3\xa9.txt", "::/PLAIN.TXT"}) {
        test::run_command(mtools + "mcopy -i " + test::shell_quote(image) + " " +
                              test::shell_quote(host) + " " + test::shell_quote(name),
                          &status);
        ASSERT_EQ(status, 0) << name;
    }
    test::run_command(mtools + "mmd -i " + test::shell_quote(image) + " '::/Sub Folder'", &status);
    test::run_command(mtools + "mcopy -i " + test::shell_quote(image) + " " +
                          test::shell_quote(host) + " '::/Sub Folder/inner.text'",
                      &status);
    ASSERT_EQ(status, 0);

    SessionOptions options;
    options.env["TVLDRIVE_A"] = image;
    run.start_to_main_menu(options);
    ASSERT_NO_FATAL_FAILURE(run.index_one_disk("LONGNAMES"));

    TmuxSession& s = run.s();
    ASSERT_NO_FATAL_FAILURE(run.show_long_names());
    ASSERT_NO_FATAL_FAILURE(run.quick_find("*.*"));
    const std::string screen = s.screen();
    for (const char* shown :
         {"Long File Name.txt", "readme.txt", "caf\xc3\xa9.txt", "\\Sub Folder", "inner.text"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    // A name that is already its DOS name shows no second spelling.
    EXPECT_EQ(screen.find("plain"), std::string::npos) << screen;

    // Saved and loaded again, every record keeps its spelling.
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    ASSERT_NO_FATAL_FAILURE(run.save_and_quit());
    ASSERT_NO_FATAL_FAILURE(run.load_saved());
    std::map<std::string, std::string> spelt;
    const Catalog& c = catalog();
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (!is_id_entry(f))
            spelt[std::string(f.name) + "." + f.ext] = f.long_name ? f.long_name : "";
    }
    EXPECT_EQ(spelt, (std::map<std::string, std::string>{{"LONGFI~1.TXT", "Long File Name.txt"},
                                                         {"README.TXT", "readme.txt"},
                                                         {"CAF\x90.TXT", "caf\xc3\xa9.txt"},
                                                         {"PLAIN.TXT", ""},
                                                         {"INNER~1.TEX", "inner.text"}}));
    ASSERT_EQ(c.subdir_count, 2);
    EXPECT_STREQ(subdir_long_path(1), "\\Sub Folder");
    reset_catalog();
}

}  // namespace
}  // namespace tv::e2e
