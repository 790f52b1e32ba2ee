// The menu engine on the headless terminal: selection, editing in place, hot
// keys, movement and refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "app/menu_engine.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/settings.h"

namespace tv {
namespace {

class MenuTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(100, 20, 10);
    }
    // Runs a menu on the keys given; Esc at the end leaves it.
    void run(MenuId id, std::initializer_list<uint16_t> keys, bool main = false) {
        term->push_keys(keys);
        term->push_key(key::kEsc);
        menu_do(id, main);
        EXPECT_EQ(term->keys_left(), 0u);
    }
    int item_of(MenuId id, const char* label) {
        const MenuTable& t = menu_table(id);
        for (size_t i = 0; i < t.items.size(); ++i)
            if (std::string(t.items[i].text) == label) return static_cast<int>(i) + 1;
        return 0;
    }
};

TEST_F(MenuTest, EscInTheMainMenuLeavesItForTheLoopToDrawAgain) {
    run(kMainMenu, {}, true);
    EXPECT_TRUE(screen_has("Tallyvol Main Menu"));
    EXPECT_TRUE(screen_has("No database loaded"));
    EXPECT_EQ(menu_current(kMainMenu), 3);
}

TEST_F(MenuTest, ADigitOnANumberStartsTheNumber) {
    run(kSizeLimitsMenu, {key::kHome, '5', '0', '0', key::kEnter});
    EXPECT_EQ(settings().max_files, 500);
    EXPECT_EQ(catalog().max_files, 500);          // leaving (Esc runs the return item) applied it
    EXPECT_EQ(menu_current(kSizeLimitsMenu), 2);  // Enter on a number moves down
}

TEST_F(MenuTest, NumbersWithAMaximumAndInvalidNumbers) {
    int beeps = term->beeps();
    // 'L' selects and runs the item: 99 is stored as its maximum 64; then 1x, which
    // is no number, keeps the old value.
    run(kSizeLimitsMenu, {'l', '9', '9', key::kEnter, 'l', '1', 'x', key::kEnter});
    EXPECT_EQ(settings().max_category_length, 64);
    EXPECT_EQ(term->beeps() - beeps, 2);  // the invalid number beeps, and its refusal does too
    EXPECT_EQ(menu_current(kSizeLimitsMenu), item_of(kSizeLimitsMenu, "Longest allowed category"));
}

TEST_F(MenuTest, DriveLettersAreTypedOnTheItemAndOthersRefused) {
    int beeps = term->beeps();
    run(kIndexingMenu, {'f', 'z', 'f', '3'});
    EXPECT_EQ(settings().drive_letter(kFirstIndexingDrive), 'Z');  // '3' was refused
    EXPECT_STREQ(settings().drive_spec[kFirstIndexingDrive], "Z:\\*.*");
    EXPECT_EQ(term->beeps() - beeps, 1);
    EXPECT_EQ(menu_current(kIndexingMenu), item_of(kIndexingMenu, "First indexing drive"));
    // A letter that is no hot key, typed on the drive item, sets it at once.
    run(kIndexingMenu, {'w'});
    EXPECT_EQ(settings().drive_letter(kFirstIndexingDrive), 'W');
}

TEST_F(MenuTest, SpaceTogglesYesNoAndMovesButCyclesAChoiceAndStays) {
    uint16_t before = settings().use_form_feeds;
    // Printer menu: Home, then down to "Use Form feeds" (6), space; "Pause at page breaks" is next.
    run(kPrinterMenu,
        {key::kHome, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, ' '});
    EXPECT_NE(settings().use_form_feeds, before);
    EXPECT_EQ(menu_current(kPrinterMenu), 7);  // moved down to "Pause at page breaks"
    reset_menus();
    term->push_keys({'n', ' ', ' '});
    term->push_key(key::kEsc);
    menu_do(kPrinterMenu, false);
    EXPECT_EQ(settings().printer_port, 3);  // PRN -> LPT1 by the hot key, then two spaces
}

TEST_F(MenuTest, HotKeysRunTheirItemsWhateverTheLetterCase) {
    run(kMainMenu, {'c'}, true);
    EXPECT_TRUE(screen_has("not available yet"));
    // ^Q quick quit: with unsaved data it asks, with No as the default.
    test::add_test_disk("DISK");
    catalog().changed = true;
    run(kMainMenu, {key::ctrl('Q'), key::kEnter}, true);
    EXPECT_TRUE(screen_has("Warning: in-memory data has not been saved to disk"));
    EXPECT_TRUE(screen_has("Return to DOS? N"));
}

TEST_F(MenuTest, RightOnTheLabelingDriveDoesNothing) {
    run(kIndexingMenu, {'b', 'a', key::kRight});  // select it (answering its letter), then Right
    EXPECT_EQ(menu_current(kIndexingMenu), item_of(kIndexingMenu, "LaBeling drive"));
}

TEST_F(MenuTest, ManualCursorMotionKeepsTheSelection) {
    settings().manual_menu_motion = 1;
    term->push_keys({key::kHome, ' '});
    term->push_key(key::kF1);  // ignored: a scan key with no meaning
    term->push_key('~');       // beeps: a character with no meaning
    term->push_key(key::kEsc);
    int beeps = term->beeps();
    menu_do(kScreenMenu, false);
    EXPECT_EQ(settings().integrity_check, 1);
    EXPECT_EQ(term->beeps() - beeps, 1);
}

TEST_F(MenuTest, AMenuReopensOnTheItemUsedLast) {
    run(kConfigMenu, {'d', key::kEsc});  // into the sorting menu and back
    EXPECT_EQ(menu_current(kConfigMenu), 5);
    run(kConfigMenu, {key::kUp, key::kUp});  // opens on item 5 again
    EXPECT_EQ(menu_current(kConfigMenu), 3);
    reset_menus();
    EXPECT_EQ(menu_current(kOutputFormatMenu), 15);
}

TEST_F(MenuTest, TheMenuShowsEveryLabelAndValueWhereTheTableSaysSo) {
    term->push_key(key::kEsc);
    menu_do(kOutputFieldsMenu, false);
    const MenuTable& t = menu_table(kOutputFieldsMenu);
    for (const MenuItem& m : t.items) {
        std::string r = row(m.row);
        EXPECT_EQ(r.substr(static_cast<size_t>(40 + m.x), std::strlen(m.text)), m.text);
        if (m.kind == kItemYesNo) {
            EXPECT_EQ(r.substr(static_cast<size_t>(40 + m.value_x), 3), *m.number ? "YES" : " NO");
        }
    }
    EXPECT_EQ(row(1).substr(40 - 16, std::strlen(t.title)), t.title);
}

}  // namespace
}  // namespace tv
