// Default names: the command line, the environment and the current directory.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "console_fixture.h"
#include "core/file_names.h"
#include "core/program.h"
#include "platform/drives.h"

namespace tv {
namespace {

// Checks how a file name that gives only some of its parts is completed, first through the plain
// name functions and then through the command line. The first test passes strings in and compares
// strings out. The fixture's run() instead works on the shared program() state: it sets the two
// default names, reads the arguments, then applies them, and the tests look at what program()
// holds afterwards. The defaults have to be in place before the arguments are applied, because
// missing parts are taken from them.
TEST(FileNames, MakeName) {
    struct Case {
        const char* given;
        const char* fallback;
        const char* dflt;
        const char* result;
    } cases[] = {
        {"", "/home/u/", "TALLYVOL.CNF", "/home/u/TALLYVOL.CNF"},
        {"MY", "/home/u/TALLYVOL.CNF", "", "/home/u/MY.CNF"},
        {".DIR", "/home/u/MY.CNF", "", "/home/u/MY.DIR"},
        {"/data/", "/home/u/TALLYVOL.DIR", "", "/data/TALLYVOL.DIR"},
        {"D:\\DATA\\", "C:\\WORK\\TALLYVOL.DIR", "", "D:\\DATA\\TALLYVOL.DIR"},
        {"other.cnf", "/home/u/", "TALLYVOL.CNF", "/home/u/other.cnf"},
        {"/a/very/long/host/directory/name/beyond/sixty/four/characters/of/dos/x/", "/w/", "T.DIR",
         "/a/very/long/host/directory/name/beyond/sixty/four/characters/of/dos/x/T.DIR"},
        {"mixed\\and/seps.x", "/w/", "T.DIR", "mixed\\and/seps.x"},
        {"*", "C:\\WORK\\TALLYVOL.CNF", "", "C:\\WORK\\*.CNF"},
    };
    // ".DIR" brings just an extension, so directory and base come from the fallback: /home/u/ + MY
    // + .DIR. A name with a directory of its own, with either separator, takes none from the
    // fallback. "*" is an ordinary base name at this level.
    for (const Case& c : cases)
        EXPECT_EQ(make_name(c.given, c.fallback, c.dflt), c.result) << c.given;
    NameParts p = split_path("A:\\GAMES\\DOOM.ZIP");
    EXPECT_EQ(p.drive, "A:");
    EXPECT_EQ(p.dir, "\\GAMES\\");
    EXPECT_EQ(p.base, "DOOM");
    EXPECT_EQ(p.ext, ".ZIP");
    EXPECT_EQ(merge_name(".BAK", "/d/DATA.DIR"), "/d/DATA.BAK");
    EXPECT_EQ(merge_name(".BAK", "/d/NOEXT"), "/d/NOEXT.BAK");
}

class CommandLineTest : public test::ConsoleTest {
  protected:
    // Mappings made by --drive outlive the test that made them, so they are dropped here.
    void TearDown() override { platform::unmap_all_drives(); }
    // Reads the arguments and applies the two file names over the defaults.
    void run(std::vector<std::string> args) {
        program().config_name = "/w/TALLYVOL.CNF";
        program().database_name = "/w/TALLYVOL.DIR";
        // An earlier case in the same loop may have set this, and the cases that expect false
        // would then see the old value.
        program().database_named = false;
        args.insert(args.begin(), "tallyvol");
        int status = 0;
        // A failed ASSERT leaves run() but not the test that called it, so the caller's checks
        // still run and may fail too.
        ASSERT_TRUE(read_command_line(args, status));
        apply_command_line_files();
    }
};

TEST_F(CommandLineTest, ArgumentsReplaceTheDefaultNamesPartByPart) {
    struct Case {
        std::vector<std::string> args;
        const char* config;
        const char* database;
        bool named;
    } cases[] = {
        {{}, "/w/TALLYVOL.CNF", "/w/TALLYVOL.DIR", false},
        {{"MY", "="}, "/w/MY.CNF", "/w/MY.DIR", true},
        {{"MY", "-"}, "/w/MY.CNF", "/w/MY.DIR", true},
        {{"*", "/data/"}, "/w/TALLYVOL.CNF", "/data/TALLYVOL.DIR", true},
        {{"="}, "/w/TALLYVOL.CNF", "/w/TALLYVOL.DIR", false},
        {{"*", "*"}, "/w/TALLYVOL.CNF", "/w/TALLYVOL.DIR", true},
        {{"/c/SET.CNF", "DB"}, "/c/SET.CNF", "/w/DB.DIR", true},
        {{"--", "--odd"}, "/w/--odd.CNF", "/w/TALLYVOL.DIR", false},
    };
    // "=" or "-" in second place takes the base name from the configuration: MY gives MY.DIR. "*"
    // keeps the default name, yet in second place it still counts as naming the database. After
    // "--", "--odd" is a file name.
    for (const Case& c : cases) {
        run(c.args);
        EXPECT_EQ(program().config_name, c.config);
        EXPECT_EQ(program().database_name, c.database);
        EXPECT_EQ(program().database_named, c.named);
    }
}

TEST_F(CommandLineTest, AThirdArgumentIsNamedAndIgnored) {
    run({"A", "B", "EXTRA", "MORE"});
    EXPECT_EQ(program().config_name, "/w/A.CNF");
    EXPECT_EQ(program().database_name, "/w/B.DIR");
    EXPECT_TRUE(screen_has("Extra command line parameter(s) starting with EXTRA ignored"));
}

TEST_F(CommandLineTest, DriveOptionsComeFirst) {
    run({"--drive", "a=/tmp", "--drive=B=/x/*.img", "CNF"});
    EXPECT_EQ(platform::drive_mapping('A'), "/tmp");
    EXPECT_EQ(platform::drive_mapping('B'), "/x/*.img");
    EXPECT_EQ(program().config_name, "/w/CNF.CNF");
    EXPECT_TRUE(banner_pause_requested());
    run({"--no-pause", "CNF"});
    EXPECT_FALSE(banner_pause_requested());
    EXPECT_EQ(program().config_name, "/w/CNF.CNF");
    int status = 0;
    // The result is false for a refused option and for --version alike; the status tells them
    // apart, 2 against 0.
    EXPECT_FALSE(read_command_line({"tallyvol", "--drive", "1=/tmp"}, status));
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(read_command_line({"tallyvol", "--bogus"}, status));
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(read_command_line({"tallyvol", "--version"}, status));
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tv
