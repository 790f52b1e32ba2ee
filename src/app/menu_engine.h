// Menus: a table of items per menu and one engine that draws it, moves the
// selector bar, edits settings in place, opens submenus and dispatches actions.
#pragma once

#include <cstdint>
#include <vector>

#include "app/menu_action.h"
#include "core/spec_list.h"

namespace tv {

enum ItemKind : uint8_t {
    kItemDrive = 0,             // a drive letter setting
    kItemDriveHighlighted = 1,  // the same, the letter in the "Highlights" role
    kItemNumber = 2,
    kItemNumberMax = 3,    // a number with a maximum
    kItemNumberLimit = 4,  // a size limit (behaves as a number)
    kItemString = 5,
    kItemList = 6,  // a list of file specifications
    kItemYesNo = 7,
    kItemYesNoInverted = 8,  // stored inverted: "YES" for 0
    kItemChoice = 9,
    kItemSubmenu = 10,
    kItemReturn = 11,  // leaves the menu, optionally after an action
    kItemAction = 12,
    kItemHeading = 13,  // never selectable
};

enum MenuId : int {
    kMainMenu,
    kIndexingMenu,
    kListingMenu,
    kConfigMenu,
    kPrinterMenu,
    kPostscriptMenu,
    kSizeLimitsMenu,
    kIndexingConfigMenu,
    kArchiveMenu,
    kGraphicsMenu,
    kScreenMenu,
    kVideoMenu,
    kSortSelectMenu,
    kOutputFieldsMenu,
    kOutputFormatMenu,
    kMenuCount
};

// Link value for the single-column menus: computed from the item order.
constexpr uint8_t kAutoLink = 0xFF;

struct MenuItem {
    const char* text = nullptr;
    uint16_t hot = 0;  // upper-case letter or digit, a control code for "^X" items
    ItemKind kind = kItemHeading;
    uint8_t width = 0;  // value field width (editing capacity)
    int8_t x = 0;       // label column, relative to the centre column
    uint8_t row = 0;
    int8_t value_x = 0;  // value column, relative to the centre column
    uint8_t up = kAutoLink, down = kAutoLink, left = kAutoLink, right = kAutoLink;

    // What the item edits or does, by kind.
    uint16_t* number = nullptr;            // numbers, yes/no, choice index
    uint32_t* limit = nullptr;             // size limits
    uint16_t max = 0;                      // number with maximum
    char* string = nullptr;                // strings
    int drive = -1;                        // drive letters: DriveSetting
    SpecEntry** list = nullptr;            // lists
    const char* const* choices = nullptr;  // choice texts, ended by an empty text
    MenuId submenu = kMainMenu;            // submenus
    MenuAction action = MenuAction::None;  // what the item does (returns: None = leave)
    int argument = 0;                      // action argument
    bool argument_is_method = false;       // the argument is the menu's screen writing method
};

struct MenuTable {
    MenuId id;
    const char* title;
    int8_t title_x;
    uint8_t title_row;
    int8_t box_left;
    uint8_t box_top;
    int8_t box_right;
    uint8_t box_bottom;
    uint8_t initial;              // item selected when the menu first opens (1-based)
    std::vector<MenuItem> items;  // items[0] is entry 1
};

const MenuTable& menu_table(MenuId id);
// Where the highlighted characters of an item's label start, and how many.
int hot_position(const MenuItem& item);
int hot_length(const MenuItem& item);
// Entry number (1-based) an item's link leads to in a key direction, after the
// single-column rules.  0 when it names no selectable item.
int menu_link(const MenuTable& t, int entry, int direction);
bool entry_selectable(const MenuTable& t, int entry);

// Runs a menu until it is left.  The main menu runs first_menu_checks before each
// key wait.
void menu_do(MenuId id, bool main_menu);
// The item a menu reopens on.
int menu_current(MenuId id);
void reset_menus();

}  // namespace tv
