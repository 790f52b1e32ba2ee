// The configuration file: every setting saved and read back, files of other
// lengths, values out of range, damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/config_file.h"
#include "catalog/config_layout.h"
#include "catalog_fixture.h"
#include "console/display.h"
#include "console/find_list.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/host.h"
#include "platform/memory.h"

namespace tv {
namespace {

class ConfigTest : public test::ConsoleTest {
  protected:
    std::string path() const { return dir.file("TEST.CNF"); }
    int load(const std::string& name) {
        program().config_name = name;
        for (int i = 0; i < 4; ++i) term->push_key(' ');
        int r = getconf(1);
        term->clear_input();
        return r;
    }
    test::TempDir dir;
};

// Gives every setting a value of its own, within what the menus allow.
void set_every_setting() {
    Settings& s = settings();
    for (int i = 0; i < kFlagCount; ++i) s.*kFlagFields[i] = static_cast<uint16_t>(i % 2);
    s.alarm_off = 1;  // the inverted flag, stored as 'Y'
    for (int i = 0; i < kArchiveRows; ++i) s.archive_switch[i] = static_cast<uint16_t>(i % 3);
    for (int i = 0; i < kNumberCount; ++i) {
        const NumberField& n = kNumberFields[i];
        set_stored_number(
            s, i, n.max == 0xFFFF ? static_cast<uint16_t>(1000 + i) : static_cast<uint16_t>(n.max));
    }
    s.method = kMethodMda;
    s.video_segment = 0xB000;  // what the method gives
    s.bios_ax = 65535;
    for (int i = 0; i < 15; ++i) s.colours[i] = static_cast<uint16_t>(i < 5 ? i % 4 : i % 8);
    set_drive_letter(kFirstIndexingDrive, 'B');
    set_drive_letter(kSecondIndexingDrive, 'C');
    set_drive_letter(kLabelingDrive, 'Z');
    for (int m = 0; m < kMacroCount; ++m)
        std::snprintf(s.macros[m], sizeof s.macros[m], "macro %c text", 'A' + m);
    std::strcpy(s.macros[5], "exactly twenty-two chr");
    free_spec_list(s.exceptions);
    s.exceptions = append_spec(new_spec_entry("COMMAND", "COM"), new_spec_entry("", "BAK"));
    s.exceptions = append_spec(s.exceptions, new_spec_entry("NOEXT", ""));
    std::strcpy(s.auto_category_text, "auto cat");
    std::strcpy(s.start_path, "B:\\GAMES\\DOOM");
    std::strcpy(s.selection_list, "1,-3,12");
    std::strcpy(s.sort_keys, "3,-6,1");
}

TEST_F(ConfigTest, EverySettingSurvivesSaveAndLoad) {
    set_every_setting();
    ASSERT_TRUE(write_configuration_file(path()));
    Settings saved = settings();
    saved.exceptions = nullptr;
    std::string bytes = test::read_bytes(path());

    reset_settings();
    ASSERT_EQ(load(path()), 0);
    Settings& s = settings();
    for (int i = 0; i < kFlagCount; ++i)
        EXPECT_EQ(s.*kFlagFields[i], saved.*kFlagFields[i]) << "flag " << i;
    for (int i = 0; i < kArchiveRows; ++i)
        EXPECT_EQ(s.archive_switch[i], saved.archive_switch[i]) << i;
    for (int i = 0; i < kNumberCount; ++i) {
        if (kNumberFields[i].field == &Settings::video_segment) continue;  // follows the method
        EXPECT_EQ(stored_number(s, i), stored_number(saved, i)) << "number " << i;
    }
    EXPECT_EQ(s.video_segment, 0xB000);  // set from the method after loading
    for (int i = 0; i < 15; ++i) EXPECT_EQ(s.colours[i], saved.colours[i]) << "colour " << i;
    for (int m = 0; m < kMacroCount; ++m) EXPECT_STREQ(s.macros[m], saved.macros[m]);
    EXPECT_EQ(s.drive_letter(kLabelingDrive), 'Z');
    EXPECT_STREQ(s.drive_spec[kSecondIndexingDrive], "C:\\*.*");
    EXPECT_STREQ(s.start_path, "B:\\GAMES\\DOOM");
    EXPECT_STREQ(s.sort_keys, "3,-6,1");
    ASSERT_EQ(spec_list_length(s.exceptions), 3);
    EXPECT_STREQ(find_list(1, s.exceptions)->name, "");
    EXPECT_STREQ(find_list(1, s.exceptions)->ext, "BAK");
    EXPECT_STREQ(find_list(2, s.exceptions)->ext, "");
    EXPECT_EQ(s.menu_method, kMethodMda);
    EXPECT_TRUE(screen_has("Configuration initialized from file " + path()));

    // Saved again, the same bytes.
    ASSERT_TRUE(write_configuration_file(dir.file("AGAIN.CNF")));
    EXPECT_EQ(test::read_bytes(dir.file("AGAIN.CNF")), bytes);
}

TEST_F(ConfigTest, TheFileLayoutByteForByte) {
    settings().alarm_off = 1;
    settings().archive_switch[kRowZip] = kSwitchOnlyComments;
    settings().bios_ax = 65535;
    ASSERT_TRUE(write_configuration_file(path()));
    std::string b = test::read_bytes(path());
    ASSERT_EQ(b.substr(0, 13), "TVLCONfig\nAAA");
    size_t flags = 13 + 26;  // 26 empty macro lines
    EXPECT_EQ(b.substr(13, 26), std::string(26, '\n'));
    EXPECT_EQ(b[flags + 21], 'Y');  // "Enable Alarm sound" off
    EXPECT_EQ(b[flags + 44], '\0');
    size_t switches = flags + 45;
    EXPECT_EQ(b[switches + kRowZip], 'M');
    // The sixteen switches of the original table, then those of today's formats.
    EXPECT_EQ(b[switches + kArchiveRows], '\0');
    size_t numbers = switches + kArchiveRows + 1;
    EXPECT_EQ(b[numbers], 'V');
    EXPECT_EQ(b.substr(numbers + 22 * 3, 3), "V\xFF\xFF");  // "AX value for BIOS call"
    EXPECT_EQ(b[numbers + 39 * 3], '\0');
    EXPECT_EQ(b.size(),
              numbers + 39 * 3 + 1 + 30 + 2 + 2 + 4);  // colours, two empty lines, four strings
}

// The configuration file with the flag section written with another number of flags.
std::string with_flag_count(const std::string& bytes, int count) {
    size_t flags = 13 + 26;
    std::string section = bytes.substr(flags, 44);
    section.resize(static_cast<size_t>(count), 'Y');
    return bytes.substr(0, flags) + section + bytes.substr(flags + 44);
}

TEST_F(ConfigTest, ShorterAndLongerFlagSectionsLoad) {
    ASSERT_TRUE(write_configuration_file(path()));
    std::string bytes = test::read_bytes(path());

    settings().use_postscript = 1;  // flag 42 keeps its value when the file has only 40
    test::write_bytes(dir.file("F40.CNF"), with_flag_count(bytes, 40));
    EXPECT_EQ(load(dir.file("F40.CNF")), 0);
    EXPECT_EQ(settings().use_postscript, 1);
    EXPECT_EQ(settings().landscape, 0);

    test::write_bytes(dir.file("F45.CNF"), with_flag_count(bytes, 45));
    EXPECT_EQ(load(dir.file("F45.CNF")), 0);
    EXPECT_EQ(settings().ignore_archive_ext, 0);
    EXPECT_EQ(settings().archive_switch[0], 1);  // the 45th byte was skipped, not read as a switch
}

// "Show Long names" follows the 44 flags inside their section, and only while it
// is on: a reader of the 44 skips it up to the zero byte, and a file saved with
// it off is the file of the 44 flags.
TEST_F(ConfigTest, ShowLongNamesFollowsTheFlagsOnlyWhileOn) {
    settings().bios_ax = 4321;
    ASSERT_TRUE(write_configuration_file(path()));
    const std::string off = test::read_bytes(path());
    settings().show_long_names = 1;
    ASSERT_TRUE(write_configuration_file(path()));
    const std::string on = test::read_bytes(path());
    const size_t flags = 13 + 26;
    EXPECT_EQ(on, off.substr(0, flags + 44) + "Y" + off.substr(flags + 44));

    reset_settings();
    ASSERT_EQ(load(path()), 0);
    EXPECT_EQ(settings().show_long_names, 1);
    EXPECT_EQ(settings().bios_ax, 4321);  // every later section read where it lies
    EXPECT_EQ(settings().archive_switch[0], 1);

    test::write_bytes(path(), off);
    ASSERT_EQ(load(path()), 0);
    EXPECT_EQ(settings().show_long_names, 0);  // absent means off
    EXPECT_EQ(settings().bios_ax, 4321);

    // Beyond it, flags this program does not know are skipped as before.
    test::write_bytes(path(), with_flag_count(off, 47));
    ASSERT_EQ(load(path()), 0);
    EXPECT_EQ(settings().show_long_names, 1);  // the 45th byte, 'Y'
    EXPECT_EQ(settings().bios_ax, 4321);
}

// A file with only the sixteen switches of the original table (as earlier
// versions wrote it) loads: today's formats keep their defaults, and every later
// section is read where it lies.
TEST_F(ConfigTest, AFileWithSixteenSwitchesLoads) {
    settings().archive_switch[kRowZip] = kSwitchOnlyComments;
    settings().bios_ax = 1234;
    ASSERT_TRUE(write_configuration_file(path()));
    std::string b = test::read_bytes(path());
    size_t switches = 13 + 26 + 45;
    b.erase(switches + 16, kArchiveRows - 16);
    test::write_bytes(path(), b);
    reset_settings();
    settings().archive_switch[kRowTar] = 0;
    settings().archive_switch[kRowJpg] = 0;
    EXPECT_EQ(load(path()), 0);
    EXPECT_EQ(settings().archive_switch[kRowZip], kSwitchOnlyComments);
    EXPECT_EQ(settings().archive_switch[kRowTar], 0);  // not in the file: left as it was
    EXPECT_EQ(settings().archive_switch[kRowJpg], 0);
    EXPECT_EQ(settings().bios_ax, 1234);
}

TEST_F(ConfigTest, ValuesNoMenuCouldStoreAreBroughtBackInRange) {
    ASSERT_TRUE(write_configuration_file(path()));
    std::string b = test::read_bytes(path());
    size_t numbers = 13 + 26 + 45 + kArchiveRows + 1;
    auto set_number = [&](int i, uint16_t v) {
        b[numbers + 3 * static_cast<size_t>(i) + 1] = static_cast<char>(v & 0xFF);
        b[numbers + 3 * static_cast<size_t>(i) + 2] = static_cast<char>(v >> 8);
    };
    set_number(21, 9);     // "Date style": a choice of 4
    set_number(32, 200);   // "Printer port Name"
    set_number(36, 5000);  // "Longest allowed Comment", at most 1023
    set_number(5, 77);     // the screen writing method
    size_t colours = numbers + 39 * 3 + 1;
    b[colours + 2 * 6] = 9;  // a foreground of 9
    b[13] = '!';             // a drive that is no letter
    test::write_bytes(path(), b);
    EXPECT_EQ(load(path()), 0);
    EXPECT_EQ(settings().date_style, 0);
    EXPECT_EQ(settings().printer_port, 0);
    EXPECT_EQ(settings().max_comment_length, 1023);
    EXPECT_EQ(settings().method, kMethodDos);
    EXPECT_EQ(settings().colours[6], Settings{}.colours[6]);
    EXPECT_EQ(settings().drive_letter(kFirstIndexingDrive), 'A');
}

TEST_F(ConfigTest, MissingAndDamagedFiles) {
    EXPECT_EQ(load(dir.file("NONE.CNF")), 1);
    EXPECT_TRUE(screen_has("not found."));
    EXPECT_TRUE(screen_has("Configuration unchanged"));

    set_every_setting();
    ASSERT_TRUE(write_configuration_file(path()));
    std::string bytes = test::read_bytes(path());
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        test::write_bytes(dir.file("CUT.CNF"), bytes.substr(0, n));
        EXPECT_EQ(load(dir.file("CUT.CNF")), 1);
        EXPECT_TRUE(screen_has("possibly created by a previous version of TALLYVOL?"));
    }
    // A byte 255 in the single-byte sections counts as the end of the file.
    std::string ff = bytes;
    size_t flags = 0;
    for (int lf = 0; lf < 27; ++lf) flags = ff.find('\n', flags) + 1;  // after the macro lines
    ff[flags + 3] = '\xFF';
    test::write_bytes(dir.file("FF.CNF"), ff);
    EXPECT_EQ(load(dir.file("FF.CNF")), 1);
}

TEST_F(ConfigTest, OutOfMemoryForAnExceptionEntry) {
    settings().exceptions = new_spec_entry("COMMAND", "COM");
    ASSERT_TRUE(write_configuration_file(path()));
    // Room for less than the one entry that the load frees before reading.
    mem::set_budget(mem::used_bytes() - 1);
    EXPECT_EQ(load(path()), 1);
    EXPECT_TRUE(screen_has("Out of memory in getconf"));
}

TEST_F(ConfigTest, SavingAsksForTheNameAndReportsWhatHappened) {
    program().config_name = path();
    term->push_key(key::kEnter);
    save_configuration();
    EXPECT_TRUE(screen_has("Configuration file " + path() + " saved"));
    program().config_name = dir.file("NO SUCH.CNF");
    term->push_keys({key::kEnter, ' '});
    save_configuration();
    EXPECT_TRUE(screen_has("You don't really want a blank in the middle"));
    clear_screen();
    program().config_name = dir.file("missing/dir/X.CNF");
    term->push_keys({key::kEnter, ' '});
    save_configuration();
    EXPECT_TRUE(screen_has("configuration info not saved"));
}

TEST(DisplaySetUp, TheVariableChoosesTheMethod) {
    struct Case {
        const char* value;
        uint16_t method;
    } cases[] = {{"vga", kMethodVga}, {"Cga", kMethodCga}, {"ega", kMethodEga},
                 {"mda", kMethodMda}, {"x", kMethodDos},   {"", kMethodDos}};
    for (const Case& c : cases) {
        test::use_headless();
        platform::set_env("TVLDISP", c.value);
        EXPECT_EQ(detect_method(), c.method) << c.value;
    }
    ::unsetenv("TVLDISP");
    test::use_headless();
    EXPECT_EQ(detect_method(), kMethodVga);  // a terminal that shows colours
    EXPECT_EQ(settings().use_color, 1);
}

}  // namespace
}  // namespace tv
