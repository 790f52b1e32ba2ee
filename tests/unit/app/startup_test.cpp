// Quitting, the shell escape, the main menu's checks and the macro editor.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <fstream>

#include "app/database_dialogue.h"
#include "app/size_limits.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console/macros.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "small_disk.h"

namespace tv {
namespace {

class ProgramTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(50, 10, 5);
    }
};

TEST_F(ProgramTest, QuickQuitLeavesAtOnceWhenNothingIsUnsaved) {
    EXPECT_EXIT(quit_program(1), ::testing::ExitedWithCode(0), "");
    test::add_test_disk("DISK");
    catalog().changed = true;
    term->push_key(key::kEnter);  // the default answer is No
    quit_program(1);
    EXPECT_TRUE(screen_has("Return to DOS? N"));
    term->push_key('y');
    EXPECT_EXIT(quit_program(0), ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramTest, TheShellGetsItsPromptLineOnceAndAFailureIsReported) {
    test::TempDir dir;
    std::string script = dir.file("shell.sh"), seen = dir.file("seen.txt");
    test::write_bytes(script, "#!/bin/sh\necho \"$PROMPT|$PS1\" >> " + seen + "\n");
    ::chmod(script.c_str(), 0755);
    platform::set_env("COMSPEC", script);
    platform::set_env("PROMPT", "$p$g");
    ::unsetenv("PS1");
    push_to_dos();
    push_to_dos();
    // Each shell saw the prompt changed once: DOS style in PROMPT, a first line in PS1.
    std::string once =
        "type EXIT to return to Tallyvol$_$p$g|type EXIT to return to Tallyvol\n$ \n";
    EXPECT_EQ(test::read_bytes(seen), once + once);
    EXPECT_EQ(term->suspends(), 2);

    platform::set_env("COMSPEC", dir.file("no-such-shell"));
    term->push_key(' ');
    push_to_dos();
    EXPECT_TRUE(
        screen_has("Error executing program or unable to load " + dir.file("no-such-shell")));
    ::unsetenv("COMSPEC");
}

TEST_F(ProgramTest, MainMenuChecksWarnOfLowMemoryAndMissingDatabase) {
    first_menu_checks();
    EXPECT_TRUE(screen_has("No database loaded"));
    clear_screen();
    first_menu_checks();
    EXPECT_FALSE(screen_has("No database loaded"));  // said once
    mem::set_budget(mem::used_bytes() + 1000);
    first_menu_checks();
    EXPECT_TRUE(screen_has("Warning, only 1000 bytes of memory left"));
}

TEST_F(ProgramTest, ReadingTheDatabaseAndConfigurationMergesWithoutLosingChanges) {
    test::TempDir dir;
    // A configuration with other limits, and its database.
    settings().max_files = 80;
    ASSERT_TRUE(write_configuration_file(dir.file("OTHER.CNF")));
    int d = test::add_test_disk("OTHER");
    test::add_test_file(d, 0, "THEIR", "TXT");
    auto f = platform::open_file(dir.file("OTHER.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
    free_catalog();
    make_root();
    settings().max_files = 50;
    test::add_test_disk("MINE");
    catalog().changed = true;
    program().config_name = dir.file("OTHER.CNF");
    // Merge: yes; the configuration name as it stands; the limits differ, so the
    // question about the data in memory comes; No keeps it and the merge goes on.
    term->push_keys({'y', key::kEnter, 'n'});
    gettvl(1);
    EXPECT_TRUE(screen_has("Size limits cannot be changed with a database in memory."));
    ASSERT_EQ(catalog().disk_count, 2);
    EXPECT_STREQ(catalog().disk_table[0].name, "MINE       ");
    EXPECT_TRUE(catalog().changed);
}

TEST_F(ProgramTest, AConfigurationSaveThatFailsKeepsThePreviousFile) {
    struct Case {
        const char* label;
        char node;  // 'p' a FIFO, 'c' a device, 'f' an old file on a full disk
        const char* message;
    } cases[] = {
        {"a FIFO", 'p', "Unable to open "},
        {"a device", 'c', "Unable to open "},
        {"a full disk", 'f', "Error writing configuration file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::SmallDisk disk(16);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
        std::string name = disk.file("TEST.CNF");
        if (c.node == 'p') {
            ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        }
        if (c.node == 'c') {
            ASSERT_EQ(mknod(name.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
        }
        if (c.node == 'f') {
            test::write_bytes(name, "old configuration");
            disk.fill("FILLER");
        }
        program().config_name = name;
        term->clear_stream();
        term->push_keys({key::kEnter, ' '});
        save_configuration();
        EXPECT_TRUE(screen_has(c.message));
        EXPECT_FALSE(screen_has("Configuration file "));
        struct stat st {};
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        EXPECT_EQ(S_ISFIFO(st.st_mode), c.node == 'p');
        EXPECT_EQ(S_ISCHR(st.st_mode), c.node == 'c');
        if (c.node == 'f') {
            EXPECT_EQ(test::read_bytes(name), "old configuration");
        }
        EXPECT_EQ(disk.listing(), c.node == 'f' ? "FILLER TEST.CNF " : "TEST.CNF ");
    }
}

TEST_F(ProgramTest, MacroEditor) {
    std::strcpy(settings().macros['Q' - 'A'], "old text");
    std::strcpy(settings().macros['R' - 'A'], "keep me");
    term->push_key(key::alt('Q'));
    term->push_key(key::ctrl('E'));  // Ctrl-End: cut the old text
    term->type("new text\r");
    term->push_keys({key::alt('R'), key::kEsc});    // Esc keeps the old text
    term->push_keys({key::alt('Z'), key::kEnter});  // an empty entry empties it
    term->push_key(' ');                            // not an Alt key: done
    term->push_key('n');                            // do not save
    keyboard_macros(1);
    EXPECT_STREQ(settings().macros['R' - 'A'], "keep me");
    EXPECT_STREQ(settings().macros['Z' - 'A'], "");
    EXPECT_TRUE(screen_has("Save configuration file (Y/N)? N"));
    EXPECT_TRUE(screen_has(" Q: new text"));
}

}  // namespace
}  // namespace tv
