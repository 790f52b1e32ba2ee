// Every menu in a real terminal: drawn as its table says, settings changed in
// place and kept in the configuration file, the file window and list editor, the
// colour table, and the "DOS" method for screen readers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "app/menu_engine.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// The keys that open each menu from the main menu.
struct MenuPath {
    MenuId id;
    const char* keys;
};
const MenuPath kPaths[] = {
    {kMainMenu, ""},         {kIndexingMenu, "a"},        {kListingMenu, "p"},
    {kConfigMenu, "o"},      {kPrinterMenu, "op"},        {kPostscriptMenu, "opo"},
    {kSizeLimitsMenu, "oz"}, {kIndexingConfigMenu, "oi"}, {kArchiveMenu, "oia"},
    {kGraphicsMenu, "oip"},  {kScreenMenu, "om"},         {kVideoMenu, "omv"},
    {kSortSelectMenu, "od"}, {kOutputFieldsMenu, "ow"},   {kOutputFormatMenu, "of"},
};

// Where a text of the screen starts, counted in characters (the screen holds
// box-drawing characters of several bytes).
std::string cells(const std::string& row, size_t from, size_t count) {
    std::u32string wide;
    for (size_t i = 0; i < row.size();) {
        unsigned char c = static_cast<unsigned char>(row[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        wide += static_cast<char32_t>(c < 0x80 ? c : '#');
        i += static_cast<size_t>(n);
    }
    std::string out;
    for (size_t i = from; i < from + count && i < wide.size(); ++i)
        out += static_cast<char>(wide[i]);
    return out;
}

std::string value_text(const MenuItem& m, const Settings& s) {
    switch (m.kind) {
        case kItemYesNo:
            return *m.number ? "YES" : " NO";
        case kItemYesNoInverted:
            return *m.number ? " NO" : "YES";
        case kItemChoice:
            return m.choices[*m.number];
        case kItemNumber:
        case kItemNumberMax:
        case kItemNumberLimit: {
            std::string v = std::to_string(m.kind == kItemNumberLimit ? *m.limit : *m.number);
            return std::string(m.width > v.size() ? m.width - v.size() : 0, ' ') + v;
        }
        case kItemDrive:
            return std::string(1, s.drive_letter(m.drive));
        default:
            return "";
    }
}

TEST(Menus, EveryMenuIsDrawnAsItsTableSays) {
    TallyvolRun run;
    run.start_to_main_menu();
    // The values the program starts with: the defaults, colour on this terminal.
    test::use_headless();
    apply_setting_defaults();
    settings().use_color = 1;
    settings().menu_method = kMethodVga;
    for (const MenuPath& p : kPaths) {
        const MenuTable& t = menu_table(p.id);
        SCOPED_TRACE(t.title);
        if (*p.keys) run.s().type(p.keys);
        ASSERT_TRUE(run.s().wait_for(t.title)) << run.s().screen();
        run.s().settle(150);
        std::vector<std::string> rows = run.s().rows();
        ASSERT_GE(rows.size(), 20u);
        EXPECT_EQ(
            cells(rows[t.title_row], static_cast<size_t>(40 + t.title_x), std::strlen(t.title)),
            t.title);
        EXPECT_EQ(cells(rows[t.box_top], static_cast<size_t>(40 + t.box_left), 1),
                  "#");  // the corner
        for (const MenuItem& m : t.items) {
            const std::string& r = rows[m.row];
            EXPECT_EQ(cells(r, static_cast<size_t>(40 + m.x), std::strlen(m.text)), m.text);
            std::string v = value_text(m, settings());
            if (!v.empty()) {
                EXPECT_EQ(cells(r, static_cast<size_t>(40 + m.value_x), v.size()), v) << m.text;
            }
        }
        // Back to the main menu.
        for (size_t i = 0; i < std::strlen(p.keys); ++i) run.s().keys("Escape");
        ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu"));
    }
}

// The value shown on the row of a label: the text after the label up to the box.
std::string value_of(const TmuxSession& s, const std::string& label) {
    for (const std::string& r : s.rows()) {
        size_t at = r.find(label);
        if (at == std::string::npos) continue;
        std::string rest = r.substr(at + label.size());
        size_t box = rest.find("║");
        if (box != std::string::npos) rest = rest.substr(0, box);
        size_t a = rest.find_first_not_of(' ');
        if (a == std::string::npos) return "";
        rest = rest.substr(a);
        return rest.substr(0, std::min(rest.find("  "), rest.find_last_not_of(' ') + 1));
    }
    return "<" + label + " not shown>";
}

TEST(Menus, ChangedSettingsOfEveryKindSurviveASaveAndARestart) {
    TallyvolRun run;
    run.start_to_main_menu();
    auto& s = run.s();
    // Indexing menu: a drive letter, a string, a yes/no.
    s.type("a");
    ASSERT_TRUE(s.wait_for("Tallyvol Indexing Menu"));
    s.type("fq");  // "First indexing drive" Q
    s.type("g");   // "Auto-category strinG"
    s.type("games");
    s.keys("Enter");
    s.type("k");  // "Ignore bacKed up files"
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu"));
    // Printer menu: a number and a choice; format menu: a number with a maximum;
    // size limits: a limit; screen menu: the inverted flag; the exception list.
    s.type("op");
    ASSERT_TRUE(s.wait_for("Printer configuration menu"));
    s.type("l72");
    s.keys("Enter");
    s.type("n");  // PRN -> LPT1
    s.keys("Escape");
    s.type("f");
    ASSERT_TRUE(s.wait_for("Output format configuration menu"));
    s.type("x99");  // stored as 20
    s.keys("Enter");
    s.type("d");  // "Date style" -> dd/mm/yy
    s.keys("Escape");
    s.type("z");
    ASSERT_TRUE(s.wait_for("Database size limits"));
    s.type("f777");
    s.keys("Enter");
    s.keys("Escape");
    s.type("m");
    ASSERT_TRUE(s.wait_for("Screen, keyboard and miscellaneous configuration"));
    s.type("a");  // "Enable Alarm sound" off
    s.keys("Escape");
    s.type("e");  // the exception list, line by line
    ASSERT_TRUE(s.wait_for("Hit TAB to edit filespec's in full-screen display")) << s.screen();
    s.type("*.bak");
    s.keys("Enter");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Primary Configuration Menu"));
    s.type("s");  // "Save configuration file"
    ASSERT_TRUE(s.wait_for("output configuration file name"));
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for(" saved"));
    s.keys("Escape");
    s.keys("C-q");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(status));

    TallyvolRun again;
    again.start({run.dir.file("TALLYVOL.CNF")});
    auto& t = again.s();
    ASSERT_TRUE(t.wait_for("Configuration initialized from file")) << t.screen();
    ASSERT_TRUE(t.wait_for("database file name"));
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("default name updated"));
    t.keys("Space");
    ASSERT_TRUE(t.wait_for("Tallyvol Main Menu"));
    // Each menu opened again shows what was changed in it.
    struct Shown {
        const char* keys;
        const char* title;
        std::vector<std::pair<const char*, const char*>> values;
    } menus[] = {
        {"a",
         "Tallyvol Indexing Menu",
         {{"First indexing drive", "Q"},
          {"Auto-category strinG", "games"},
          {"Ignore bacKed up files", "YES"}}},
        {"op",
         "Printer configuration menu",
         {{"Paper Length", "72"}, {"Printer port Name", "LPT1"}}},
        {"f",
         "Output format configuration menu",
         {{"MaX wrapped print lines per file", "20"}, {"Date style", "dd/mm/yy"}}},
        {"z", "Database size limits", {{"Maximum number of Files", "777"}}},
        {"m", "Screen, keyboard and miscellaneous configuration", {{"Enable Alarm sound", "NO"}}},
    };
    for (const Shown& m : menus) {
        t.type(m.keys);
        ASSERT_TRUE(t.wait_for(m.title)) << t.screen();
        t.settle(150);
        for (const auto& [label, value] : m.values)
            EXPECT_EQ(value_of(t, label), value) << t.screen();
        t.keys("Escape");
    }
    EXPECT_EQ(value_of(t, "Configured Exception list"), "");  // a list with entries shows nothing
}

TEST(Menus, TheFileWindowOpensOnTab) {
    TallyvolRun run;
    test::write_bytes(run.dir.file("ONE.DIR"), "");
    test::write_bytes(run.dir.file("TWO.DIR"), "");
    ::mkdir(run.dir.file("FOLDER").c_str(), 0755);
    run.start({});
    ASSERT_TRUE(run.s().wait_for("not found."));
    run.s().keys("Space");
    ASSERT_TRUE(run.s().wait_for("database file name"));
    run.s().keys("Tab");
    ASSERT_TRUE(run.s().wait_for("Files matching " + run.dir.file("*.DIR"))) << run.s().screen();
    std::string screen = run.s().screen();
    EXPECT_NE(screen.find("[..]"), std::string::npos);
    EXPECT_NE(screen.find("[FOLDER]"), std::string::npos);
    EXPECT_NE(screen.find("ONE.DIR"), std::string::npos);
    EXPECT_NE(screen.find("TWO.DIR"), std::string::npos);
    run.s().keys("Down");
    run.s().keys("Enter");
    // TWO.DIR is empty: the load finds not even the first line of a database there.
    ASSERT_TRUE(run.s().wait_for("Loading from " + run.dir.file("TWO.DIR"))) << run.s().screen();
    EXPECT_TRUE(run.s().wait_for("Error reading database, nv, ns, nf = -1, -1, -1."));
}

TEST(Menus, TheColourTableFollowsTheMethod) {
    for (const char* disp : {"mda", "dos"}) {
        TallyvolRun run;
        SessionOptions options;
        options.env["TVLDISP"] = disp;
        run.start_to_main_menu(options);
        run.s().type("omc");
        ASSERT_TRUE(run.s().wait_for("Color Selection")) << disp;
        run.s().settle(150);
        std::string screen = run.s().screen();
        bool mda = std::string(disp) == "mda";
        EXPECT_EQ(screen.find("Selector bar") != std::string::npos, mda) << screen;
        EXPECT_EQ(screen.find("Border color") != std::string::npos, !mda) << screen;
    }
}

TEST(Menus, TheDosMethodForScreenReadersWritesMenusAsPlainText) {
    TallyvolRun run;
    SessionOptions options;
    options.env["TVLDISP"] = "dos";
    run.start_to_main_menu(options);
    std::string screen = run.s().screen();
    EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Add or label disks"), std::string::npos);
    EXPECT_NE(screen.find("Push to DOS"), std::string::npos);
    run.s().type("omv");
    ASSERT_TRUE(run.s().wait_for("Video board configuration"));
    run.s().type("d");  // "Use DOS calls for prompts (for screen readers)"
    run.s().keys("Escape");
    run.s().keys("Escape");
    run.s().keys("Escape");
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu"));
    run.s().type("d");  // statistics through the prompt route
    EXPECT_TRUE(run.s().wait_for("Current database name"));
}

}  // namespace
}  // namespace tv::e2e
