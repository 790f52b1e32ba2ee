// Long names in the real program: "Show Long names" switched on in the output
// fields menu shows them in "^F quick find"; the quick find and the scripted
// --find find files by them, and the scripted export carries them as UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

void set_long(int file, const char* name) {
    file_at(static_cast<uint16_t>(file)).long_name = mem::copy_text(name);
}

// MY.CNF with long names off, LONG.CNF with them on, and MY.DIR: one disk whose
// names are a Debian changelog in a folder with a long name, a name with
// accented letters, one with an escape sequence and one that is no UTF-8.
// False when the database file does not keep the long names.
bool write_files(TallyvolRun& run) {
    test::use_headless();
    apply_setting_defaults();
    write_default_configuration(run.dir.file("MY.CNF"));
    settings().show_long_names = 1;
    write_default_configuration(run.dir.file("LONG.CNF"));
    settings().show_long_names = 0;

    test::make_tables(50, 10, 5);
    int disk = test::add_test_disk("DOCS");
    int folder = test::add_test_subdir(disk, "\\ADWAIT~1");
    catalog().subdir_long_paths[folder] = mem::copy_text("\\adwaita-icon-theme");
    set_long(test::add_test_file(disk, folder, "CHANGE~1", "GZ", 1234), "changelog.Debian.gz");
    set_long(test::add_test_file(disk, 0, "CAFRS~1", "TXT", 10),
             "caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.txt");
    set_long(test::add_test_file(disk, 0, "EVIL~1", "TXT", 20), "evil\x1B[31mred.txt");
    set_long(test::add_test_file(disk, 0, "BAD~1", "TXT", 30), "bad\xFF.txt");
    const std::string name = run.dir.file("MY.DIR");
    auto f = platform::open_file(name, platform::OpenMode::Write);
    if (!f || !write_catalog(*f) || !f->close()) return false;

    test::make_tables(50, 10, 5);
    return load_database(name, false) && catalog().file_count == 4 && file_at(0).long_name;
}

// "^F quick find" of a pattern: the screen of its listing, back in the main menu.
std::string quick_find(TallyvolRun& run, const std::string& pattern) {
    run.quick_find(pattern);
    std::string screen = run.s().screen();
    run.s().keys("Space");
    EXPECT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    return screen;
}

TEST(LongNamesShown, TheMenuItemShowsThemInTheQuickFind) {
    TallyvolRun run;
    if (!write_files(run)) GTEST_SKIP() << "the database file does not keep long names";
    run.start({"MY", "MY.DIR"});
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();

    // Off: found by the long name, listed as designed.
    std::string off = quick_find(run, "changelog*");
    EXPECT_NE(off.find("CHANGE~1 GZ"), std::string::npos) << off;
    EXPECT_EQ(off.find("changelog"), std::string::npos) << off;
    EXPECT_EQ(off.find("adwaita"), std::string::npos) << off;

    ASSERT_NO_FATAL_FAILURE(run.show_long_names());

    std::string on = quick_find(run, "*.*");
    EXPECT_NE(on.find("\\adwaita-icon-theme"), std::string::npos) << on;
    EXPECT_NE(on.find("changelog.Debian.gz"), std::string::npos) << on;
    EXPECT_NE(on.find("caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.txt"), std::string::npos) << on;
    EXPECT_NE(on.find("evil?[31mred.txt"), std::string::npos) << on;
    EXPECT_NE(on.find("bad?.txt"), std::string::npos) << on;
}

TEST(LongNamesShown, ScriptedFindAndExportByLongName) {
    TallyvolRun run;
    if (!write_files(run)) GTEST_SKIP() << "the database file does not keep long names";

    ScriptedRun off = run_scripted_tallyvol(run.dir, {"--find", "changelog*", "MY.CNF", "MY.DIR"});
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out.find("changelog"), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("CHANGE~1 GZ"), std::string::npos) << off.out;
    EXPECT_EQ(run_scripted_tallyvol(run.dir, {"--find", "nothing*", "MY.CNF", "MY.DIR"}).status, 1);

    ScriptedRun on = run_scripted_tallyvol(run.dir, {"--find", "*.gz", "LONG.CNF", "MY.DIR"});
    EXPECT_EQ(on.status, 0);
    EXPECT_NE(on.out.find("DOCS         \\adwaita-icon-theme\n"), std::string::npos) << on.out;
    EXPECT_NE(on.out.find("changelog.Debian.gz\n"), std::string::npos) << on.out;
    EXPECT_EQ(on.out.find("CAFRS"), std::string::npos) << on.out;

    ScriptedRun exported = run_scripted_tallyvol(
        run.dir, {"--find", "*.*", "--export", "--header", "LONG.CNF", "MY.DIR"});
    EXPECT_EQ(exported.status, 0);
    const std::string header = exported.out.substr(0, exported.out.find('\n'));
    EXPECT_EQ(header.substr(header.size() - std::string(",long name,long path").size()),
              ",long name,long path");
    EXPECT_NE(exported.out.find(",changelog.Debian.gz,\\adwaita-icon-theme\n"), std::string::npos)
        << exported.out;
    EXPECT_NE(exported.out.find(",caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.txt,Root\n"), std::string::npos)
        << exported.out;
    EXPECT_NE(exported.out.find(",bad?.txt,Root\n"), std::string::npos) << exported.out;
    EXPECT_EQ(exported.out.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace tv::e2e
