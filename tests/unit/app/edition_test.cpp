// The two editions: choosing TALLYVOL/Extended at start-up, its banner line, its
// size limits in the configuration file and in the tables, its memory budget.
#include <gtest/gtest.h>

#include <string>

#include "app/menu_engine.h"
#include "app/size_limits.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/host.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Drives start-up through the same two calls for each test: read_command_line and then
// start_edition, which acts on what the options and the environment said.
class EditionTest : public test::ConsoleTest {
  protected:
    // The environment outlives the test, so the variable is emptied here; an empty value selects
    // the standard edition.
    void TearDown() override { platform::set_env("TVLEXTENDED", ""); }
    // Reads the command line and the environment as the program does.
    void start(std::vector<std::string> args, const char* variable) {
        platform::set_env("TVLEXTENDED", variable);
        // The argument list begins with the program's name, as argv does.
        args.insert(args.begin(), "tallyvol");
        int status = 0;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(read_command_line(args, status));
        start_edition();
    }
};

// Only the value "1" turns the edition on through the variable; "0", "yes" and an empty one do
// not. The option wins over a variable of "0", and other arguments may follow it.
TEST_F(EditionTest, TheOptionOrTheVariableStartsTheExtendedEdition) {
    struct Case {
        std::vector<std::string> args;
        const char* variable;
        bool extended;
    } cases[] = {
        {{}, "", false},    {{"--extended"}, "", true},
        {{}, "1", true},    {{}, "0", false},
        {{}, "yes", false}, {{"--extended", "--no-pause", "MY.CNF"}, "0", true},
    };
    for (const Case& c : cases) {
        // Both are global and start_edition changes them. Without the reset, the extended second
        // case would still show in the standard ones after it.
        reset_program();
        mem::set_budget(mem::default_budget());
        start(c.args, c.variable);
        SCOPED_TRACE(std::string(c.variable) + (c.args.empty() ? "" : " " + c.args[0]));
        EXPECT_EQ(program().extended_edition, c.extended);
        // The standard edition keeps its budget; the extended one has what the host
        // has available (as the host said it a moment ago).
        const int64_t host = mem::host_available_bytes();
        // Free and used bytes together give the whole budget, however much the fixture has already
        // allocated.
        if (!c.extended) {
            EXPECT_EQ(mem::free_bytes() + mem::used_bytes(), mem::default_budget());
        } else if (host > 0) {
            // The host's figure moves between start-up and this reading, hence the tolerance of a
            // quarter. A figure of zero or less gives nothing to compare with.
            EXPECT_NEAR(static_cast<double>(mem::free_bytes()), static_cast<double>(host),
                        static_cast<double>(host) / 4);
        }
    }
    int status = 0;
    // The option takes no value: this form is refused, with exit status 2.
    EXPECT_FALSE(read_command_line({"tallyvol", "--extended=1"}, status));
    EXPECT_EQ(status, 2);
}

TEST_F(EditionTest, TheBannerNamesTheEdition) {
    show_banner();
    EXPECT_TRUE(screen_has("Standard version for most MS/PC-DOS machines"));
    EXPECT_FALSE(screen_has("Extended"));
    // A new terminal, because the first banner's "Standard version" would otherwise still be on
    // the screen for the last check.
    term = &test::use_headless();
    program().extended_edition = true;
    show_banner();
    EXPECT_TRUE(screen_has("TALLYVOL disk indexing program version 5.26 - February 7, 1993"));
    EXPECT_TRUE(screen_has("TALLYVOL/Extended version for large catalogues"));
    EXPECT_FALSE(screen_has("Standard version"));
}

TEST_F(EditionTest, TheExtendedEditionStartsWithRoomForTodaysDisks) {
    struct Case {
        bool extended;
        int64_t budget;
        uint32_t files, subdirs, disks;
    } cases[] = {
        {false, int64_t{1} << 30, 3000, 600, 300},
        {true, int64_t{1} << 30, 1000000, 100000, 10000},
        {true, int64_t{256} << 20, 3000, 600, 300},  // little memory: the usual defaults
    };
    for (const Case& c : cases) {
        program().extended_edition = c.extended;
        // Adding the bytes in use leaves exactly c.budget free: 1 GiB in the first two cases, 256
        // MiB in the third. The defaults depend on that, so the budget has to be set before
        // apply_setting_defaults.
        mem::set_budget(mem::used_bytes() + c.budget);
        apply_setting_defaults();
        EXPECT_EQ(settings().max_files, c.files);
        EXPECT_EQ(settings().max_subdirs, c.subdirs);
        EXPECT_EQ(settings().max_disks, c.disks);
        // Applying the limits builds the tables, so the catalogue's own figure shows that the
        // defaults really fit in the budget.
        EXPECT_EQ(size_limits(kLimitsApply), 0);
        EXPECT_EQ(catalog().max_files, c.files);
    }
    mem::set_budget(mem::default_budget());
}

// Only a MemAvailable line with a number in kB counts, and it is turned into bytes. Zero is a
// valid figure; -1 means that there is none.
TEST(MemAvailable, TheHostsFigureIsRead) {
    struct Case {
        const char* text;
        int64_t bytes;
    } cases[] = {
        {"MemTotal:       16318480 kB\nMemFree:  1 kB\nMemAvailable:   12008116 kB\n",
         int64_t{12008116} * 1024},
        {"MemAvailable: 0 kB\n", 0},
        {"MemTotal:       16318480 kB\n", -1},  // an old kernel: no figure
        {"MemAvailable:   kB\n", -1},
        {"MemAvailable:   12 MB\n", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(mem::parse_mem_available(c.text), c.bytes) << c.text;
    EXPECT_GT(mem::host_available_bytes(), 0);  // Linux has said so since 3.14
}

// Saves limits as one edition and loads them as either, so that a test can cross the two. The
// edition flag is set before each write and each read, since both depend on it.
class EditionConfigTest : public test::ConsoleTest {
  protected:
    std::string save(bool extended, uint32_t files, uint32_t subdirs, uint32_t disks) {
        program().extended_edition = extended;
        settings().max_files = files;
        settings().max_subdirs = subdirs;
        settings().max_disks = disks;
        // A new name for each save (1.CNF, 2.CNF and so on) keeps earlier files for comparison.
        const std::string name = dir.file(std::to_string(++saves) + ".CNF");
        EXPECT_TRUE(write_configuration_file(name));
        return name;
    }
    void load(bool extended, const std::string& name) {
        // Clears the limits that save left in the settings; otherwise a load that read nothing
        // could pass.
        reset_settings();
        program().extended_edition = extended;
        program().config_name = name;
        // Keys for any pause in getconf. Those not used are dropped below, so that they do not
        // reach the next load.
        term->push_keys({' ', ' ', ' '});
        EXPECT_EQ(getconf(1), 0);
        term->clear_input();
    }
    test::TempDir dir;
    int saves = 0;
};

// A limit that fits in 16 bits loads unchanged in both editions. A larger one becomes 16383 in the
// standard edition, each limit on its own: 4294967295, 2 and 70000 load as 16383, 2 and 16383.
TEST_F(EditionConfigTest, LimitsRoundTripInBothEditions) {
    struct Limits {
        uint32_t files, subdirs, disks;
    };
    struct Case {
        Limits saved;
        Limits extended_loads, standard_loads;
        bool wide;  // the six entries after the 39 numbers
    } cases[] = {
        {{3000, 600, 300}, {3000, 600, 300}, {3000, 600, 300}, false},
        {{65535, 16383, 1}, {65535, 16383, 1}, {65535, 16383, 1}, false},
        {{65536, 600, 300}, {65536, 600, 300}, {16383, 600, 300}, true},
        {{10000000, 1000000, 100000}, {10000000, 1000000, 100000}, {16383, 16383, 16383}, true},
        {{4294967295u, 2, 70000}, {4294967295u, 2, 70000}, {16383, 2, 16383}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.files);
        // The masks change nothing in the narrow cases, where the two files must be equal. In the
        // wide ones 65536 becomes 0, and only the size of this file is used.
        const std::string standard =
            save(false, c.saved.files & 0xFFFF, c.saved.subdirs & 0xFFFF, c.saved.disks & 0xFFFF);
        const std::string extended = save(true, c.saved.files, c.saved.subdirs, c.saved.disks);
        const std::string s = test::read_bytes(standard), e = test::read_bytes(extended);
        if (!c.wide) {
            EXPECT_EQ(e, s);  // the standard edition's bytes exactly
        } else {
            ASSERT_EQ(e.size(), s.size() + 6 * 3);
            // Skips 13 bytes of heading and drives, 26 empty macro lines, 44 flags with their zero
            // byte, and the archive switches with theirs. This holds only while the macros are
            // empty and long names are off.
            const size_t numbers = 13 + 26 + 45 + kArchiveRows + 1;
            // An entry is a 'V' and two bytes. The six extra ones stand before the section's
            // closing zero byte, which moves from entry 39 to entry 45.
            const std::string wide = e.substr(numbers + 39 * 3, 6 * 3);
            for (int k = 0; k < 6; ++k) EXPECT_EQ(wide[3 * static_cast<size_t>(k)], 'V');
            EXPECT_EQ(e[numbers + 45 * 3], '\0');
        }
        for (bool edition : {true, false}) {
            load(edition, extended);
            const Limits& want = edition ? c.extended_loads : c.standard_loads;
            EXPECT_EQ(settings().max_files, want.files) << edition;
            EXPECT_EQ(settings().max_subdirs, want.subdirs) << edition;
            EXPECT_EQ(settings().max_disks, want.disks) << edition;
        }
    }
}

// The reduction to 16383 happens on loading, so the tables can then be built from the settings
// without an error.
TEST_F(EditionConfigTest, TheStandardEditionAllocatesWhatAnExtendedFileGivesIt) {
    const std::string name = save(true, 10000000, 1000000, 100000);
    load(false, name);
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(limits_in_effect().files, 16383u);
    EXPECT_EQ(limits_in_effect().subdirs, 16383u);
    EXPECT_EQ(limits_in_effect().disks, 16383u);
}

class ExtendedLimitsTest : public test::ConsoleTest {
  protected:
    // The whole script is queued first, because menu_do returns only when the menu is left, here
    // by Esc. A key left over means that the menu took a different path from the one intended.
    void run_limits_menu(std::initializer_list<uint16_t> keys) {
        term->push_keys(keys);
        term->push_key(key::kEsc);
        menu_do(kSizeLimitsMenu, false);
        EXPECT_EQ(term->keys_left(), 0u);
    }
};

TEST_F(ExtendedLimitsTest, TheMenuTakesLargeLimitsOnlyInTheExtendedEdition) {
    test::make_tables(100, 20, 10);
    // The standard edition keeps a word of what is typed, as it always has.
    run_limits_menu({key::kHome, '7', '0', '0', '0', '0', key::kEnter});
    // 70000 - 65536 = 4464, the number shown in the row.
    EXPECT_EQ(settings().max_files, 70000u & 0xFFFF);
    EXPECT_EQ(row(3).substr(55, 6), "  4464");

    program().extended_edition = true;
    const int beeps = term->beeps();
    run_limits_menu({key::kHome, '1', '0', '0', '0', '0', '0', '0', '0', key::kEnter, key::kEnter,
                     '-', '5', key::kEnter});
    // Ten digits from two columns further left; a negative count is refused.
    EXPECT_EQ(row(3).substr(53, 10), "  10000000");
    // The -5 was typed for the subdirectories: their limit is still the 20 from make_tables, and
    // the terminal has beeped.
    EXPECT_EQ(settings().max_subdirs, 20u);
    EXPECT_GT(term->beeps(), beeps);
    // The tables have the new size as well, not just the setting.
    EXPECT_EQ(catalog().max_files, 10000000u);
    EXPECT_EQ(limits_in_effect().files, 10000000u);
}

TEST_F(ExtendedLimitsTest, LargeTablesAreNotBoundByTheBlockSize) {
    settings().max_files = 1000000;
    settings().max_subdirs = 100000;
    settings().max_disks = 100000;
    program().extended_edition = true;
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    EXPECT_EQ(catalog().max_subdirs, 100000u);
    EXPECT_EQ(catalog().subset_capacity, 1000000u);
    // The same limits in the standard edition: capped, and 16384 subdirectories
    // never fit.
    program().extended_edition = false;
    settings().max_subdirs = 16383;
    EXPECT_EQ(size_limits(kLimitsApply), 0);
    // The million files and 100000 disks still in the settings are capped while the tables are
    // built. This cap is 16384, one more than the 16383 that loading a file gives.
    EXPECT_EQ(catalog().max_files, 16384u);
    EXPECT_EQ(catalog().max_disks, 16384u);

    // Memory that runs out in the extended edition takes the usual way.
    program().extended_edition = true;
    settings().max_files = 2000000;
    // One million bytes beyond those in use cannot hold two million records, so the allocation
    // fails.
    mem::set_budget(mem::used_bytes() + 1000000);
    // Queued beforehand, since the question is asked inside size_limits. After "no" the call
    // returns 1 and the program goes on.
    term->push_key('n');
    EXPECT_EQ(size_limits(kLimitsApply), 1);
    EXPECT_TRUE(screen_has("Not enough memory.  Do you want to give up and return to DOS? N"));
    // The budget is global and would starve later tests.
    mem::set_budget(mem::default_budget());
}

}  // namespace
}  // namespace tv
