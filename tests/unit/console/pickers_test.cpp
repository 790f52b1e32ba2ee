// The file window, the list editor, the date prompt and the colour table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/colour_table.h"
#include "console/file_window.h"
#include "console/list_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/records.h"
#include "core/settings.h"
#include "hostfs_temp_tree.h"

namespace tv {
namespace {

using test::ConsoleTest;

class FileWindowTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        tree.dir("SUB1");
        tree.dir("SUB2");
        tree.file("A.CNF");
        tree.file("B.CNF");
        tree.file("C.TXT");
    }
    std::string pick(const std::string& start, std::initializer_list<uint16_t> keys) {
        char name[kNameCapacity + 1] = {};
        std::strncpy(name, start.c_str(), kNameCapacity);
        term->push_keys(keys);
        selwin(name, kNameCapacity);
        return name;
    }
    test::TempTree tree;
};

TEST_F(FileWindowTest, ListsSubdirectoriesInBracketsAndTheMatchingFiles) {
    char name[kNameCapacity + 1] = {};
    std::strcpy(name, tree.path("TALLYVOL.CNF").c_str());
    term->push_key(key::kEsc);
    selwin(name, kNameCapacity);
    EXPECT_TRUE(command_aborted());
    EXPECT_EQ(std::string(name), tree.path("TALLYVOL.CNF"));  // Esc leaves the name alone
    term->push_key(key::kEnter);  // the cursor starts on the first .CNF file
    EXPECT_EQ(pick(tree.path("TALLYVOL.CNF"), {}), tree.root() + "/A.CNF");
}

TEST_F(FileWindowTest, ShowsThePageAndWalksDirectories) {
    std::string start = tree.path("SUB1/X.CNF");
    term->push_key(key::kHome);  // onto [..]
    term->push_key(key::kEnter);
    term->push_keys({key::kDown, key::kEnter});  // from A.CNF to B.CNF
    EXPECT_EQ(pick(start, {}), tree.root() + "/B.CNF");
}

TEST_F(FileWindowTest, TheDrawnPage) {
    char name[kNameCapacity + 1] = {};
    std::strcpy(name, tree.path("X.CNF").c_str());
    // Running out of keys leaves the window on the screen.
    EXPECT_THROW(selwin(name, kNameCapacity), platform::OutOfKeys);
    EXPECT_EQ(row(0), "[..]");
    EXPECT_EQ(row(1), "[SUB1]");
    EXPECT_EQ(row(2), "[SUB2]");
    EXPECT_EQ(row(3), "A.CNF");
    EXPECT_EQ(row(4), "B.CNF");
    EXPECT_EQ(row(23), "Files matching " + tree.root() + "/*.CNF");
    EXPECT_EQ(row(24), "Space/enter - select, arrows or PgUp/PgDn - move cursor");
    EXPECT_EQ(attr_at(0, 3), role_attribute(kRoleSelector));  // the cursor on the first file
}

TEST_F(ConsoleTest, FileWindowPagesThroughABigDirectory) {
    test::TempTree big;
    for (int i = 0; i < 130; ++i) big.file("F" + std::to_string(1000 + i) + ".DAT");
    char name[kNameCapacity + 1] = {};
    std::strcpy(name, big.path("X.DAT").c_str());
    // One page holds 5 columns of 23: PgDn shows the second page, PgDn there moves
    // to its last entry, PgUp goes back to the first page.
    term->push_keys({key::kPgDn, key::kPgDn, key::kEnter});
    selwin(name, kNameCapacity);
    EXPECT_EQ(std::string(name), big.root() + "/F1129.DAT");
    std::strcpy(name, big.path("X.DAT").c_str());
    term->push_keys({key::kPgDn, key::kPgUp, key::kRight, key::kEnter});
    selwin(name, kNameCapacity);
    EXPECT_EQ(std::string(name), big.root() + "/F1022.DAT");  // column 1 of page 1, after [..]
}

TEST_F(ConsoleTest, ListEditorLineAndFullScreen) {
    SpecEntry* old = new_spec_entry("OLD", "TXT");
    term->type("*.txt\ra*\r\r");
    SpecEntry* list = get_list(old, 0);
    ASSERT_EQ(spec_list_length(list), 2);
    EXPECT_STREQ(list->name, "*");
    EXPECT_STREQ(list->ext, "TXT");
    EXPECT_STREQ(list->next->ext, "*");

    // Full screen: Ctrl-E deletes the entry under the cursor, F10 keeps the rest.
    term->push_keys({key::ctrl('E'), key::kF10});
    list = get_list(list, 1);
    ASSERT_EQ(spec_list_length(list), 1);
    EXPECT_STREQ(list->name, "A*");

    // Esc before anything is typed keeps the list passed.
    term->push_key(key::kEsc);
    list = get_list(list, 0);
    EXPECT_TRUE(command_aborted());
    ASSERT_EQ(spec_list_length(list), 1);

    // Tab moves a line entry into the grid on the list passed; End is the new slot.
    term->push_keys({key::kTab, key::kEnd, key::kEnd});  // the first End reaches the text's end
    term->type("NEW.DOC");
    term->push_key(key::kF10);
    list = get_list(list, 0);
    ASSERT_EQ(spec_list_length(list), 2);
    EXPECT_STREQ(list->next->name, "NEW");
    free_spec_list(list);
}

TEST_F(ConsoleTest, DatesInEveryStyle) {
    struct Case {
        int style;
        const char* typed;
        uint16_t date;
    } cases[] = {
        {0, "3/15/93", dos_date(1993, 3, 15)},   {0, "3/15/2001", dos_date(2001, 3, 15)},
        {1, "25/12/92", dos_date(1992, 12, 25)}, {1, "25/12/1992", dos_date(1992, 12, 25)},
        {2, "93/3/15", dos_date(1993, 3, 15)},   {3, "25/12/92", dos_date(1992, 12, 25)},
        {0, "1/1/1975", dos_date(1980, 1, 1)},  // before 1980: the first year, not 2103
        {0, "1/1/2200", dos_date(2107, 1, 1)},
    };
    for (const Case& c : cases) {
        settings().date_style = static_cast<uint16_t>(c.style);
        term->type(c.typed);
        term->push_key(key::kEnter);
        EXPECT_EQ(ask_date("earliest", 0), c.date) << c.typed;
    }
    settings().date_style = 0;
    term->type("3/15\r3/15/93\r");
    EXPECT_EQ(ask_date("earliest", 0), dos_date(1993, 3, 15));
    EXPECT_TRUE(screen_has("Invalid date"));
    EXPECT_TRUE(screen_has("Enter earliest date (mm/dd/yy): "));
    uint16_t earliest = 1, latest = 1;
    term->type("\r\r");
    ask_date_range(earliest, latest);
    EXPECT_EQ(earliest, 0);
    EXPECT_EQ(latest, 0xFFFF);
}

class ColourTest : public ConsoleTest {
  protected:
    bool row_shown(const char* label) { return screen_has(label); }
};

TEST_F(ColourTest, CyclingMovingAndTheBorderRow) {
    settings().menu_method = kMethodVga;
    settings().colours[6] = 0;  // highlights foreground black
    settings().colours[0] = 3;  // normal text bold+blink
    settings().colours[4] = 2;  // border mode blink
    // Row 1, foreground: '-' gives white; row 0, mode: '+' gives none.
    term->push_keys({key::kDown, key::kRight, '-', key::kHome, '+'});
    // To the border row, then Right twice stops short of its missing background.
    term->push_keys(
        {key::kDown, key::kDown, key::kDown, key::kDown, key::kRight, key::kRight, key::kRight});
    term->push_key(key::kEnter);
    select_colours();
    EXPECT_EQ(settings().colours[6], 7);
    EXPECT_EQ(settings().colours[0], 0);
    EXPECT_EQ(settings().colours[4], 0);  // blink is no border mode
    EXPECT_TRUE(row_shown("  Selector bar "));
    EXPECT_TRUE(row_shown("  Border color "));
    EXPECT_EQ(cursor_row(), 14);
}

TEST_F(ColourTest, RowsDependOnTheMethod) {
    settings().menu_method = kMethodMda;
    term->push_key(key::kEsc);
    select_colours();
    EXPECT_TRUE(row_shown("  Selector bar "));
    EXPECT_FALSE(row_shown("  Border color "));
    test::use_headless(kMethodDos);
    term = static_cast<platform::HeadlessTerminal*>(&platform::terminal());
    settings().menu_method = kMethodDos;
    term->push_key(key::kEsc);
    select_colours();
    EXPECT_EQ(term->stream().find("Selector bar"), std::string::npos);
    EXPECT_NE(term->stream().find("Border color"), std::string::npos);
}

}  // namespace
}  // namespace tv
