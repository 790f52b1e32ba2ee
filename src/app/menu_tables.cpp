// The fifteen menus of TALLYVOL.  Positions are relative to the centre column;
// rows are absolute.  Single-column menus link their items in order; the
// two-column menus give their links (0: no selectable entry in that direction).
#include <array>

#include "app/database_dialogue.h"
#include "app/menu_engine.h"
#include "app/size_limits.h"
#include "app/startup.h"
#include "catalog/config_file.h"
#include "console/macros.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/index_mode.h"
#include "output/listing/listing.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

// The setting holds the index: 0 " NO", 1 "YES", 2 "Only comments". Reordering the texts would
// change what existing values mean, and the empty text must stay last because the menu engine
// wraps to 0 on it.
constexpr const char* kArchiveChoices[] = {" NO", "YES", "Only comments", ""};
// Shared by the archive and the comment/category delimiters. The bracketed texts have five
// characters, the width of the value field in the output format menu.
constexpr const char* kDelimiterChoices[] = {"none", "(...)", "<...>", "[...]", ""};
// Values 0 to 4; the longest names fill the four-character field of the printer menu.
constexpr const char* kPortChoices[] = {"PRN", "LPT1", "LPT2", "LPT3", "EPT", ""};
// The index is handed to the DisplaySetup action as its argument, so the order here has to agree
// with the method numbers that action takes.
constexpr const char* kMethodChoices[] = {"DOS", "MDA", "CGA", "EGA", "VGA", ""};
// Value 0 separates name and extension with blanks, 1 with a point; the step after 1 returns to 0.
constexpr const char* kNameStyleChoices[] = {"FN  EXT", "FN.EXT", ""};
// The longest text, "01-Jan-87", has nine characters, exactly the field width given in the output
// format menu.
constexpr const char* kDateStyleChoices[] = {"mm/dd/yy", "dd/mm/yy", "yy/mm/dd", "01-Jan-87", ""};

// The hot key stays 0, so no key finds a heading, and menu_link passes over it when it looks for a
// neighbour. It still takes an entry number, which explicit links have to count.
MenuItem heading(const char* text, int x, int row) {
    MenuItem m;
    m.text = text;
    m.kind = kItemHeading;
    m.x = static_cast<int8_t>(x);
    m.row = static_cast<uint8_t>(row);
    m.up = m.down = m.left = m.right = 0;
    return m;
}

// Common start of the selectable items. The links keep kAutoLink, so the order in the table
// decides up and down unless linked() replaces them. Columns are narrowed to a signed byte and
// rows to an unsigned one, so a column has to lie between -128 and 127.
MenuItem item(const char* text, uint16_t hot, ItemKind kind, int x, int row, int value_x = 0) {
    MenuItem m;
    m.text = text;
    m.hot = hot;
    m.kind = kind;
    m.x = static_cast<int8_t>(x);
    m.row = static_cast<uint8_t>(row);
    m.value_x = static_cast<int8_t>(value_x);
    return m;
}

// What the argument means depends on the action code; the menu engine passes it to do_action
// unread.
MenuItem action(const char* text, uint16_t hot, int x, int row, MenuAction code, int argument = 0) {
    MenuItem m = item(text, hot, kItemAction, x, row);
    m.action = code;
    m.argument = argument;
    return m;
}

// Passes an IndexMode on as the plain int the argument field holds, so the indexing items can name
// their mode without a cast.
MenuItem action(const char* text, uint16_t hot, int x, int row, MenuAction code, IndexMode mode) {
    return action(text, hot, x, row, code, static_cast<int>(mode));
}

// Stores the id alone; menu_do looks the table up when the submenu opens. Menus can therefore
// refer to tables built later, and building them never calls menu_table, whose static would still
// be under construction.
MenuItem submenu(const char* text, uint16_t hot, int x, int row, MenuId id) {
    MenuItem m = item(text, hot, kItemSubmenu, x, row);
    m.submenu = id;
    return m;
}

// R is the hot key of every item made here, so no other entry of such a menu can use it. Esc looks
// for this kind of item as well. With an action given, that action runs first and can keep the
// menu open by answering nonzero.
MenuItem back(const char* text, int x, int row, MenuAction code = MenuAction::None,
              int argument = 0) {
    MenuItem m = item(text, 'R', kItemReturn, x, row);
    m.action = code;
    m.argument = argument;
    return m;
}

// The item keeps the address of the flag, so a toggle changes the setting at once and there is
// nothing to copy back or cancel on leaving. Pass kItemYesNoInverted for a flag whose 0 should
// read "YES".
MenuItem yes_no(const char* text, uint16_t hot, int x, int row, int value_x, uint16_t& flag,
                ItemKind kind = kItemYesNo) {
    MenuItem m = item(text, hot, kind, x, row, value_x);
    m.number = &flag;
    return m;
}

// The maximum counts for kItemNumberMax alone. That kind needs one passed in: with the default of
// 0 any number typed would be stored as 0.
MenuItem number(const char* text, uint16_t hot, int x, int row, int value_x, int width, uint16_t& v,
                ItemKind kind = kItemNumber, uint16_t max = 0) {
    MenuItem m = item(text, hot, kind, x, row, value_x);
    m.width = static_cast<uint8_t>(width);
    m.number = &v;
    m.max = max;
    return m;
}

// Limits are 32-bit and so use their own pointer instead of number. The value column 15 and the
// width 6 are those of the standard edition; extended_size_limits replaces both.
MenuItem limit(const char* text, uint16_t hot, int row, uint32_t& v) {
    MenuItem m = item(text, hot, kItemNumberLimit, -20, row, 15);
    m.width = 6;
    m.limit = &v;
    return m;
}

// v has to be a valid index into choices before the menu is drawn, because the drawing looks the
// text up directly.
MenuItem choice(const char* text, uint16_t hot, int x, int row, int value_x, int width, uint16_t& v,
                const char* const* choices) {
    MenuItem m = item(text, hot, kItemChoice, x, row, value_x);
    m.width = static_cast<uint8_t>(width);
    m.number = &v;
    m.choices = choices;
    return m;
}

// The text is edited in place in buf. The one width serves both the drawn field and the editor's
// limit; an empty buffer is drawn as "(none)" but stays empty.
MenuItem string(const char* text, uint16_t hot, int x, int row, int value_x, int width, char* buf) {
    MenuItem m = item(text, hot, kItemString, x, row, value_x);
    m.width = static_cast<uint8_t>(width);
    m.string = buf;
    return m;
}

// Drives are reached by number through the settings' own functions, not by pointer. The width of 2
// makes the engine write a blank after the letter.
MenuItem drive(const char* text, uint16_t hot, int x, int row, int value_x, int which) {
    MenuItem m = item(text, hot, kItemDrive, x, row, value_x);
    m.width = 2;
    m.drive = which;
    return m;
}

// Links are entry numbers within the same table, counted from 1 with headings included; 0 or the
// entry's own number makes the key do nothing. Inserting an item in the middle of a linked menu
// shifts the numbers after it, so the links that point there have to be renumbered. The item is
// taken and returned by value so that calls can nest in the tables.
MenuItem linked(MenuItem m, int up, int down, int left, int right) {
    m.up = static_cast<uint8_t>(up);
    m.down = static_cast<uint8_t>(down);
    m.left = static_cast<uint8_t>(left);
    m.right = static_cast<uint8_t>(right);
    return m;
}

// The codes lie below 32, which tells the menu engine to highlight the two characters "^F" at the
// start of the label instead of searching for a letter.
constexpr uint16_t C(char letter) {
    return key::ctrl(letter);
}

// The bare numbers that open each table are, in order, title column, title row, box left, top,
// right and bottom, and the entry selected at first. Title columns are about minus half the
// title's length: "Tallyvol Main Menu" has 18 characters and starts at -9.
std::array<MenuTable, kMenuCount> build_tables() {
    // The items keep addresses inside this object for the rest of the run, so it has to stay where
    // it is.
    Settings& s = settings();
    // The slots start out empty and are filled by id. A menu added to MenuId without a table here
    // would keep a null title and no items.
    std::array<MenuTable, kMenuCount> t{};

    // Headings are entries 1, 9, 13 and 21, and the links step over them: Down on "ABout
    // Tallyvol", entry 8, leads to 10, and on "Purge duplicate Volumes", entry 20, to 22. Left and
    // right join entries on the same row, such as 10 and 22 on row 13. The bar starts on entry 3,
    // "^F quick find". There is no return item, so Esc ends menu_do directly without running an
    // action.
    t[kMainMenu] = {
        kMainMenu,
        "Tallyvol Main Menu",
        -9,
        1,
        -36,
        0,
        36,
        16,
        3,
        {
            heading("Major functions", -34, 3),
            linked(submenu("Add or label disks", 'A', -32, 4, kIndexingMenu), 0, 3, 2, 14),
            linked(action("^F quick find", C('F'), -32, 5, MenuAction::ListFiles, kQuickFind), 2, 4,
                   3, 15),
            linked(submenu("Print and other output menu", 'P', -32, 6, kListingMenu), 3, 5, 4, 16),
            linked(action("Write database to disk", 'W', -32, 7, MenuAction::SaveDatabase), 4, 6, 5,
                   17),
            linked(action("Display statistics", 'D', -32, 8, MenuAction::Statistics), 5, 7, 6, 18),
            linked(action("^D - list directory", C('D'), -32, 9, MenuAction::ListDirectory), 6, 8,
                   7, 19),
            linked(action("ABout Tallyvol", 'B', -32, 10, MenuAction::About), 7, 10, 8, 20),
            heading("Configuration", -34, 12),
            linked(action("Get or merge database", 'G', -32, 13, MenuAction::GetDatabase,
                          kGetDatabase),
                   8, 11, 10, 22),
            linked(action("^G get database and CNF file", C('G'), -32, 14, MenuAction::GetDatabase,
                          kGetDatabaseAndConfiguration),
                   10, 12, 11, 23),
            linked(submenu("Change cOnfiguration info", 'O', -32, 15, kConfigMenu), 11, 12, 12, 24),
            heading("Database maintenance", 4, 3),
            linked(action("Add/modify Comments", 'C', 6, 4, MenuAction::Comments, 0), 0, 15, 2, 14),
            linked(action("Import comments", 'I', 6, 5, MenuAction::ImportComments), 14, 16, 3, 15),
            linked(action("ReName a disk in database", 'N', 6, 6, MenuAction::RenameDisk, 1), 15,
                   17, 4, 16),
            linked(action("^N rename with mixed case", C('N'), 6, 7, MenuAction::RenameDisk, 0), 16,
                   18, 5, 17),
            linked(action("Remove disks", 'R', 6, 8, MenuAction::RemoveDisks), 17, 19, 6, 18),
            linked(action("^R remove all disks", C('R'), 6, 9, MenuAction::RemoveAllDisks), 18, 20,
                   7, 19),
            linked(action("Purge duplicate Volumes", 'V', 6, 10, MenuAction::PurgeDuplicates), 19,
                   22, 8, 20),
            heading("Terminate/suspend", 4, 12),
            linked(action("Push to DOS", 'S', 6, 13, MenuAction::PushToDos), 20, 23, 10, 22),
            linked(action("Quit", 'Q', 6, 14, MenuAction::Quit, kQuitAsking), 22, 24, 11, 23),
            linked(action("^Q quick quit", C('Q'), 6, 15, MenuAction::Quit, kQuitQuick), 23, 24, 12,
                   24),
        }};

    // The left column holds entries 1 to 12 and the right one 13 to 21, paired by row: 1 with 13
    // on row 3, up to 9 with 21 on row 11. The left column is longer, so right from entries 10 to
    // 12 leads nowhere. The start path is edited from its third character on, which keeps the
    // first two out of the editor's reach.
    t[kIndexingMenu] = {
        kIndexingMenu,
        "Tallyvol Indexing Menu",
        -11,
        1,
        -40,
        0,
        39,
        15,
        1,
        {
            linked(action("Start Indexing", 'I', -38, 3, MenuAction::IndexDisks, IndexMode::Normal),
                   1, 2, 1, 13),
            linked(
                action("Dummy entry index", 'D', -38, 4, MenuAction::IndexDisks, IndexMode::Dummy),
                1, 3, 2, 14),
            linked(action("IndeX ignoring labels", 'X', -38, 5, MenuAction::IndexDisks,
                          IndexMode::ManualName),
                   2, 4, 3, 15),
            linked(action("^D list directory", C('D'), -38, 6, MenuAction::ListDirectory), 3, 5, 4,
                   16),
            linked(action("Label disk", 'L', -38, 7, MenuAction::LabelDisk), 4, 6, 5, 17),
            linked(submenu("COnfiguration menu", 'O', -38, 8, kConfigMenu), 5, 7, 6, 18),
            linked(back("Return to main menu", -38, 9), 6, 8, 7, 19),
            linked(drive("First indexing drive", 'F', -38, 10, -15, kFirstIndexingDrive), 7, 9, 8,
                   20),
            linked(drive("Second indexing drive", 'S', -38, 11, -15, kSecondIndexingDrive), 8, 10,
                   9, 21),
            linked(drive("LaBeling drive", 'B', -38, 12, -15, kLabelingDrive), 9, 11, 10, 0),
            linked(string("Indexing sTarts from", 'T', -38, 13, -15, 54, s.start_path + 2), 10, 12,
                   11, 0),
            linked(string("Auto-category strinG", 'G', -38, 14, -15, 25, s.auto_category_text), 11,
                   12, 12, 12),
            linked(yes_no("Ask before replacing", 'A', -1, 3, 34, s.ask_before_replacing), 13, 14,
                   1, 13),
            linked(yes_no("Auto-Comment", 'C', -1, 4, 34, s.auto_comment), 13, 15, 2, 14),
            linked(yes_no("AUto-category", 'U', -1, 5, 34, s.auto_category), 14, 16, 3, 15),
            linked(yes_no("Make .ID entries", 'M', -1, 6, 34, s.make_id_entries), 15, 17, 4, 16),
            linked(yes_no("DummY entries include subdir tree", 'Y', -1, 7, 34, s.dummy_subdirs), 16,
                   18, 5, 17),
            linked(yes_no("Query archive extraction", 'Q', -1, 8, 34, s.ask_before_extracting), 17,
                   19, 6, 18),
            linked(yes_no("Index Hidden files", 'H', -1, 9, 34, s.index_hidden), 18, 20, 7, 19),
            linked(yes_no("Ignore bacKed up files", 'K', -1, 10, 34, s.ignore_backed_up), 19, 21, 8,
                   20),
            linked(yes_no("Extract archive comments", 'E', -1, 11, 34, s.extract_comments), 20, 0,
                   9, 21),
        }};

    // The first seven entries share the ListFiles action and differ in the argument; "Multi-column
    // printing" and "Disk Covers" share MultiColumn in the same way, with 3 and 2. The heading is
    // entry 10, so the right column starts at 11 on row 5, opposite entry 3. Entries 1 and 2 have
    // nothing selectable beside them, and right does not move the bar there.
    t[kListingMenu] = {
        kListingMenu,
        "File/volume listing Menu",
        -12,
        1,
        -34,
        0,
        34,
        13,
        1,
        {
            linked(
                action("Select/sort/Print", 'P', -30, 3, MenuAction::ListFiles, kSelectSortPrint),
                1, 2, 1, 0),
            linked(action("Find a file", 'F', -30, 4, MenuAction::ListFiles, kFindFile), 1, 3, 2,
                   2),
            linked(action("^F quick find", C('F'), -30, 5, MenuAction::ListFiles, kQuickFind), 2, 4,
                   3, 11),
            linked(action("Zippy text search", 'Z', -30, 6, MenuAction::ListFiles, kZippySearch), 3,
                   5, 4, 12),
            linked(action("Duplicate files", 'D', -30, 7, MenuAction::ListFiles, kDuplicateFiles),
                   4, 6, 5, 13),
            linked(action("Unique files", 'U', -30, 8, MenuAction::ListFiles, kUniqueFiles), 5, 7,
                   6, 14),
            linked(action("Files not Backed up", 'B', -30, 9, MenuAction::ListFiles, kNotBackedUp),
                   6, 8, 7, 15),
            linked(action("List Volumes", 'V', -30, 11, MenuAction::ListVolumes, 0), 7, 9, 8, 16),
            linked(action("^V quick volume list", C('V'), -30, 12, MenuAction::QuickVolumeList), 8,
                   9, 9, 17),
            heading("Options requiring printer config file", -6, 3),
            linked(action("Multi-column printing", 'M', -2, 5, MenuAction::MultiColumn, 3), 11, 12,
                   3, 11),
            linked(action("MulTi-column dup/unique/no backup", 'T', -2, 6,
                          MenuAction::MultiColumnDuplicates),
                   11, 13, 4, 12),
            linked(action("Disk Covers", 'C', -2, 7, MenuAction::MultiColumn, 2), 12, 14, 5, 13),
            linked(action("Disk Labels", 'L', -2, 8, MenuAction::DiskLabels), 13, 15, 6, 14),
            linked(action("REad printer definition file", 'E', -2, 9, MenuAction::PrinterDefinition,
                          1),
                   14, 16, 7, 15),
            linked(submenu("COnfiguration menu", 'O', -2, 11, kConfigMenu), 15, 17, 8, 16),
            linked(back("Return to main menu", -2, 12), 16, 17, 9, 17),
        }};

    // Put together by hand because no helper above fills in a list.
    MenuItem exceptions = item("Configured Exception list", 'E', kItemList, -16, 9, 0);
    // The address of the list's head pointer, not the head itself: the menu engine stores whatever
    // get_list returns back through it, and the first entry may have changed.
    exceptions.list = &s.exceptions;
    // One column with automatic links, so the order of the items is the order of the keys: Down on
    // "Output Format" on row 11 goes on to row 13. The bar starts on the return item, entry 12.
    // Leaving applies the size limits, whether by Enter, R or Esc, and do_action passes that
    // handler's result back, so the menu stays open when it is nonzero.
    t[kConfigMenu] = {
        kConfigMenu,
        "Primary Configuration Menu",
        -13,
        1,
        -18,
        0,
        19,
        17,
        12,
        {
            submenu("Printer configuration", 'P', -16, 3, kPrinterMenu),
            submenu("SiZe limits", 'Z', -16, 4, kSizeLimitsMenu),
            submenu("Indexing options", 'I', -16, 5, kIndexingConfigMenu),
            submenu("Screen, keyboard and Miscellaneous", 'M', -16, 6, kScreenMenu),
            submenu("Default sorting/selection options", 'D', -16, 7, kSortSelectMenu),
            action("Keyboard macros", 'K', -16, 8, MenuAction::KeyboardMacros, kMacrosEdit),
            exceptions,
            submenu("Which fields to print", 'W', -16, 10, kOutputFieldsMenu),
            submenu("Output Format", 'F', -16, 11, kOutputFormatMenu),
            action("Load configuration file", 'L', -16, 13, MenuAction::LoadConfiguration,
                   kAskConfigurationName),
            action("Save configuration file", 'S', -16, 14, MenuAction::SaveConfiguration),
            back("Return to previous menu", -16, 16, MenuAction::SizeLimits, kLimitsApply),
        }};

    // Value columns are chosen so that the fields end together at column 20: three-character
    // numbers and yes/no values start at 18, the four-character port name at 17. The paper and
    // margin numbers have no maximum, so what is typed is stored as it stands within 16 bits. The
    // bar starts on the return item, entry 10.
    t[kPrinterMenu] = {
        kPrinterMenu,
        "Printer configuration menu",
        -13,
        1,
        -22,
        0,
        22,
        15,
        10,
        {
            number("Paper Width excluding right margin", 'W', -20, 3, 18, 3, s.paper_width),
            number("Paper Length", 'L', -20, 4, 18, 3, s.paper_length),
            number("Left Margin", 'M', -20, 5, 18, 3, s.left_margin),
            number("Top margin", 'T', -20, 6, 18, 3, s.top_margin),
            number("Bottom margin", 'B', -20, 7, 18, 3, s.bottom_margin),
            yes_no("Use Form feeds", 'F', -20, 8, 18, s.use_form_feeds),
            yes_no("Pause at page breaks", 'P', -20, 9, 18, s.pause_at_page_breaks),
            choice("Printer port Name", 'N', -20, 10, 17, 4, s.printer_port, kPortChoices),
            submenu("POstscript printer setup", 'O', -20, 12, kPostscriptMenu),
            back("Return to primary configuration menu", -20, 14),
        }};

    // The return item has no action, so the menu closes at once; the values typed are in the
    // settings already. After Enter on "Font Size (points)" the bar moves to the line spacing
    // entry unless manual cursor motion is on.
    t[kPostscriptMenu] = {
        kPostscriptMenu,
        "Postscript Printer Setup",
        -12,
        1,
        -20,
        0,
        20,
        10,
        6,
        {
            yes_no("Use Postscript printer", 'P', -18, 3, 16, s.use_postscript),
            yes_no("Disk output also postscript", 'D', -18, 4, 16, s.disk_output_postscript),
            yes_no("Landscape output", 'L', -18, 5, 16, s.landscape),
            number("Font Size (points)", 'S', -18, 6, 16, 3, s.font_size),
            number("Extra line spacing (points)", 'E', -18, 7, 16, 3, s.extra_line_spacing),
            back("Return to previous menu", -18, 9),
        }};

    // Fields of 6, 4 and 2 characters start at columns 15, 17 and 19, so they all end at 20.
    // "Allocate Memory and display status" is an ordinary action and the menu stays open after it,
    // whatever the outcome. The return item runs the same SizeLimits action with kLimitsApply, and
    // there a nonzero result keeps the user in the menu. Of the two maxima, 1023 turns a typed
    // 5000 into 1023, and 64 turns 99 into 64. This table is also the pattern for the extended
    // edition's.
    t[kSizeLimitsMenu] = {kSizeLimitsMenu,
                          "Database size limits",
                          -10,
                          1,
                          -22,
                          0,
                          22,
                          13,
                          7,
                          {
                              limit("Maximum number of Files", 'F', 3, s.max_files),
                              limit("Maximum number of Subdirectories", 'S', 4, s.max_subdirs),
                              limit("Maximum number of Disks", 'D', 5, s.max_disks),
                              action("Allocate Memory and display status", 'M', -20, 7,
                                     MenuAction::SizeLimits, kLimitsAllocateAndShow),
                              number("Longest allowed Comment", 'C', -20, 9, 17, 4,
                                     s.max_comment_length, kItemNumberMax, 1023),
                              number("Longest allowed category", 'L', -20, 10, 19, 2,
                                     s.max_category_length, kItemNumberMax, 64),
                              back("Return to primary configuration menu", -20, 12,
                                   MenuAction::SizeLimits, kLimitsApply),
                          }};

    // Both drives, the category text and most of the switches appear in the indexing menu too. The
    // two menus point at the same settings, so a change made in one shows in the other when it is
    // next drawn. Digits serve as hot keys here, and a digit is looked up as a hot key before it
    // can count as typed input. The bar starts on the return item, entry 14.
    t[kIndexingConfigMenu] = {
        kIndexingConfigMenu,
        "Indexing configuration menu",
        -13,
        1,
        -32,
        0,
        32,
        19,
        14,
        {
            drive("Indexing drive number 1", '1', -28, 3, 28, kFirstIndexingDrive),
            drive("Indexing drive number 2", '2', -28, 4, 28, kSecondIndexingDrive),
            yes_no("Make .ID entries (allows disk/subdir comments)", 'D', -28, 5, 26,
                   s.make_id_entries),
            yes_no("Ask Before replacing", 'B', -28, 6, 26, s.ask_before_replacing),
            yes_no("Auto coMment after disk indexed", 'M', -28, 7, 26, s.auto_comment),
            yes_no("Auto caTegory for all files", 'T', -28, 8, 26, s.auto_category),
            yes_no("Ask before eXtracting archive info", 'X', -28, 9, 26, s.ask_before_extracting),
            yes_no("Extract comments from archive files", 'E', -28, 10, 26, s.extract_comments),
            yes_no("Ignore archive extension when copying comments", 'I', -28, 11, 26,
                   s.ignore_archive_ext),
            yes_no("Extract comments from 4DOS/NDOS description files", '4', -28, 12, 26,
                   s.use_descriptions),
            string("Auto cateGory string", 'G', -28, 13, 2, 25, s.auto_category_text),
            submenu("File extensions for Archive information extraction", 'A', -28, 15,
                    kArchiveMenu),
            submenu("File extensions for graPhics information extraction", 'P', -28, 16,
                    kGraphicsMenu),
            back("Return to primary configuration menu", -28, 18),
        }};

    // Short name for the switches used by the next two tables. They are indexed by the kRow
    // constants, not by entry number, so items can be moved without touching the stored settings.
    uint16_t* sw = s.archive_switch;
    // The entries built with choice can be set to take only comments; the yes/no ones are just on
    // or off. The return item is entry 13 and the later formats follow it, so the numbers of the
    // first thirteen hold. Down on entry 6 or 12 reaches the return item, and Down again reaches
    // 14, "1 TAR". The lower left column has one row more than the right, so right from entry 18
    // on row 16 goes to 22 on row 15.
    t[kArchiveMenu] = {
        kArchiveMenu,
        "Archive file extraction configuration menu",
        -21,
        1,
        -28,
        0,
        28,
        18,
        13,
        {
            linked(choice("ARC", 'C', -19, 3, -11, 13, sw[kRowArc], kArchiveChoices), 1, 2, 1, 7),
            linked(choice("ARJ", 'J', -19, 4, -11, 13, sw[kRowArj], kArchiveChoices), 1, 3, 2, 8),
            linked(choice("ARK", 'A', -19, 5, -11, 13, sw[kRowArk], kArchiveChoices), 2, 4, 3, 9),
            linked(yes_no("HYP", 'Y', -19, 6, -11, sw[kRowHyp]), 3, 5, 4, 10),
            linked(yes_no("LBR", 'L', -19, 7, -11, sw[kRowLbr]), 4, 6, 5, 11),
            linked(yes_no("LZH", 'H', -19, 8, -11, sw[kRowLzh]), 5, 13, 6, 12),
            linked(yes_no("LZS", 'S', 4, 3, 11, sw[kRowLzs]), 7, 8, 1, 7),
            linked(choice("PAK", 'P', 4, 4, 11, 13, sw[kRowPak], kArchiveChoices), 7, 9, 2, 8),
            linked(choice("PKA", 'K', 4, 5, 11, 13, sw[kRowPka], kArchiveChoices), 8, 10, 3, 9),
            linked(choice("SDN", 'D', 4, 6, 11, 13, sw[kRowSdn], kArchiveChoices), 9, 11, 4, 10),
            linked(choice("ZIP", 'Z', 4, 7, 11, 13, sw[kRowZip], kArchiveChoices), 10, 12, 5, 11),
            linked(choice("ZOO", 'O', 4, 8, 11, 13, sw[kRowZoo], kArchiveChoices), 11, 13, 6, 12),
            linked(back("Return to indexing configuration menu", -21, 10), 6, 14, 13, 13),
            // Beyond the first thirteen: the formats listed through libarchive, their hot
            // keys the digits (the letters of their names are taken).
            linked(yes_no("1 TAR", '1', -19, 12, -4, sw[kRowTar]), 13, 15, 14, 19),
            linked(yes_no("2 TGZ, TAR.GZ", '2', -19, 13, -4, sw[kRowTgz]), 14, 16, 15, 20),
            linked(yes_no("3 TBZ, TAR.BZ2", '3', -19, 14, -4, sw[kRowTbz]), 15, 17, 16, 21),
            linked(yes_no("4 TXZ, TAR.XZ", '4', -19, 15, -4, sw[kRowTxz]), 16, 18, 17, 22),
            linked(yes_no("5 TAR.ZST", '5', -19, 16, -4, sw[kRowZst]), 17, 18, 18, 22),
            linked(yes_no("6 7Z", '6', 4, 12, 11, sw[kRow7z]), 13, 20, 14, 19),
            linked(yes_no("7 RAR", '7', 4, 13, 11, sw[kRowRar]), 19, 21, 15, 20),
            linked(yes_no("8 CAB", '8', 4, 14, 11, sw[kRowCab]), 20, 22, 16, 21),
            linked(yes_no("9 ISO", '9', 4, 15, 11, sw[kRowIso]), 21, 22, 17, 22),
        }};

    // The return item stands in the middle, as entry 5. The links are automatic and the items are
    // listed by rising row, so Down passes from TIF through the return item on row 8 to PNG on row
    // 10. Esc searches by kind and finds the return item wherever it stands. Items added here have
    // to keep the list in row order.
    t[kGraphicsMenu] = {kGraphicsMenu,
                        "Graphics file extraction configuration menu",
                        -21,
                        1,
                        -25,
                        0,
                        25,
                        13,
                        5,
                        {
                            yes_no("BMP", 'B', -17, 3, 17, sw[kRowBmp]),
                            yes_no("GIF", 'G', -17, 4, 17, sw[kRowGif]),
                            yes_no("PCX", 'P', -17, 5, 17, sw[kRowPcx]),
                            yes_no("TIF", 'T', -17, 6, 17, sw[kRowTif]),
                            back("Return to indexing configuration menu", -21, 8),
                            // Beyond the first five.
                            yes_no("PNG", 'N', -17, 10, 17, sw[kRowPng]),
                            yes_no("JPG, JPEG", 'J', -17, 11, 17, sw[kRowJpg]),
                        }};

    // The alarm setting is stored as alarm_off, hence the inverted kind: 0 shows "YES". The cursor
    // motion switch acts at once, because the menu engine reads it after the toggle: setting it to
    // YES leaves the bar on that entry, setting it to NO lets the bar move on to "Function key
    // layout matching IBM". The bar starts on the return item, entry 15.
    t[kScreenMenu] = {
        kScreenMenu,
        "Screen, keyboard and miscellaneous configuration",
        -24,
        1,
        -28,
        0,
        28,
        20,
        15,
        {
            yes_no("Perform automatic inteGrity check", 'G', -26, 3, 24, s.integrity_check),
            yes_no("MaNual cursor motion in menus", 'N', -26, 4, 24, s.manual_menu_motion),
            yes_no("Function key layout matching IBM", 'F', -26, 5, 24, s.ibm_function_keys),
            yes_no("Use BIOS to read Keyboard", 'K', -26, 6, 24, s.bios_keyboard),
            yes_no("Inverted meaning for PgUp/PgDn", 'I', -26, 7, 24, s.invert_page_keys),
            yes_no("Create .BAK files", 'B', -26, 8, 24, s.create_bak),
            yes_no("Enable Alarm sound", 'A', -26, 9, 24, s.alarm_off, kItemYesNoInverted),
            yes_no("Change Prompt in DOS shell", 'P', -26, 10, 24, s.change_prompt),
            yes_no("Strip High-bit when viewing files", 'H', -26, 11, 24, s.strip_high_bit),
            yes_no("Use color", 'U', -26, 12, 24, s.use_color),
            yes_no("Use Mouse", 'M', -26, 13, 24, s.use_mouse),
            number("Mouse Sensitivity", 'S', -26, 14, 24, 3, s.mouse_sensitivity),
            action("Set Colors", 'C', -26, 16, MenuAction::SetColours),
            submenu("Video board configuration", 'V', -26, 17, kVideoMenu),
            back("Return to primary configuration menu", -26, 19),
        }};

    // Kept in a variable because back() has no parameter for the flag set next.
    MenuItem video_back =
        back("Return to previous configuration menu", -33, 18, MenuAction::DisplaySetup);
    // The tables are built once, so a method copied into argument now would go stale. With the
    // flag, leaving the menu after choosing "EGA" passes 3, the value menu_method has at that
    // moment.
    video_back.argument_is_method = true;
    // Stepping through the writing methods changes menu_method and nothing else; the return item,
    // entry 13, hands the result to DisplaySetup. The heading is entry 5, and Down on "Raw Mode
    // screen output" skips it to entry 6. The register values and screen sizes have five
    // characters, room for 65535, the largest number a 16-bit setting holds; a larger one keeps
    // its low 16 bits. These fields and the yes/no values all end at column 27.
    t[kVideoMenu] = {
        kVideoMenu,
        "Video board configuration",
        -12,
        1,
        -35,
        0,
        35,
        19,
        13,
        {
            choice("Screen writing method (changes only on menu exit)", 'S', -33, 3, 25, 4,
                   s.menu_method, kMethodChoices),
            yes_no("Use DOS calls for prompts (for screen readers)", 'D', -33, 4, 25,
                   s.prompts_for_readers),
            yes_no("Suppress snoW on CGA", 'W', -33, 5, 25, s.suppress_snow),
            yes_no("Raw Mode screen output", 'M', -33, 6, 25, s.raw_mode),
            heading("Please read the documentation before changing following parameters", -33, 8),
            yes_no("Use BIOS call to set screen size", 'U', -33, 10, 25, s.bios_screen_size),
            number("AX value for BIOS call", 'A', -33, 11, 23, 5, s.bios_ax),
            number("BX value for BIOS call", 'B', -33, 12, 23, 5, s.bios_bx),
            number("Screen wIdth", 'I', -33, 13, 23, 5, s.menu_screen_width),
            number("Screen Height", 'H', -33, 14, 23, 5, s.menu_screen_height),
            number("AX value for BIOS call on exit or push-to-DOS", 'X', -33, 15, 23, 5,
                   s.exit_bios_ax),
            number("BX Value for BIOS call on exit or push-to-DOS", 'V', -33, 16, 23, 5,
                   s.exit_bios_bx),
            video_back,
        }};

    // Both texts are edited in the settings themselves, up to 32 characters, which puts the end of
    // the field at column 23, inside the box side at 25. The bar starts on the return item, entry
    // 3.
    t[kSortSelectMenu] = {kSortSelectMenu,
                          "Default Sorting and Selection Options",
                          -18,
                          1,
                          -25,
                          0,
                          25,
                          7,
                          3,
                          {
                              string("Selection list", 'S', -23, 3, -8, 32, s.selection_list),
                              string("Sort Keys", 'K', -23, 4, -8, 32, s.sort_keys),
                              back("Return to previous menu", -23, 6),
                          }};

    // "Show Long names" is entry 13 although it stands on row 10, above the return item, entry 12.
    // Being last in the list, it leaves the other numbers alone, and the links restore the order
    // seen on the screen: Down goes from "CateGory", 11, to 13 and then to 12. Automatic links
    // would follow the list instead. The End key takes the last entry of the list, so it selects
    // 13 and not the return item.
    t[kOutputFieldsMenu] = {
        kOutputFieldsMenu,
        "Output fields configuration menu",
        -16,
        1,
        -28,
        0,
        28,
        12,
        12,
        {
            heading("Print File name and extension plus", -26, 3),
            linked(yes_no("DuPlicate flag", 'P', -21, 5, -6, s.show_duplicate), 2, 3, 2, 7),
            linked(yes_no("Size", 'S', -21, 6, -6, s.show_size), 2, 4, 3, 8),
            linked(yes_no("Date", 'D', -21, 7, -6, s.show_date), 3, 5, 4, 9),
            linked(yes_no("Time", 'T', -21, 8, -6, s.show_time), 4, 6, 5, 10),
            linked(yes_no("SEconds", 'E', -21, 9, -6, s.show_seconds), 5, 12, 6, 11),
            linked(yes_no("Volume", 'V', 1, 5, 19, s.show_volume), 7, 8, 2, 7),
            linked(yes_no("SuBdirectory", 'B', 1, 6, 19, s.show_subdir), 7, 9, 3, 8),
            linked(yes_no("Archive file name", 'A', 1, 7, 19, s.show_archive), 8, 10, 4, 9),
            linked(yes_no("Comment", 'C', 1, 8, 19, s.show_comment), 9, 11, 5, 10),
            linked(yes_no("CateGory", 'G', 1, 9, 19, s.show_category), 10, 13, 6, 11),
            linked(back("Return to primary configuration menu", -26, 11), 6, 12, 12, 12),
            // Added after the original items, on the free row under them.
            linked(yes_no("Show Long names", 'L', 1, 10, 19, s.show_long_names), 11, 12, 6, 13),
        }};

    // The wrapped-line settings have maxima of 20 and 100: 45 typed for the lines per file is
    // stored as 20. Space on one of the four choices leaves the bar there, so pressing it again
    // goes through the texts, four for the date style before it starts over. Leaving runs the
    // DateStyle action, with Esc as well, since Esc runs the return item. The heading is entry 7,
    // and Down on entry 6 goes to 8.
    t[kOutputFormatMenu] = {
        kOutputFormatMenu,
        "Output format configuration menu",
        -16,
        1,
        -31,
        0,
        31,
        22,
        15,
        {
            number("Number of Blank lines between headers", 'B', -29, 3, 23, 3,
                   s.blank_lines_between_headers),
            number("Number of blank lines after Headers", 'H', -29, 4, 23, 3,
                   s.blank_lines_after_headers),
            choice("File name style", 'F', -29, 6, 21, 9, s.file_name_style, kNameStyleChoices),
            choice("Date style", 'D', -29, 7, 21, 9, s.date_style, kDateStyleChoices),
            choice("Archive file delImiter", 'I', -29, 8, 22, 5, s.archive_delimiter,
                   kDelimiterChoices),
            choice("DeliMiter around first of comment/category", 'M', -29, 9, 22, 5,
                   s.first_text_delimiter, kDelimiterChoices),
            heading("Enter 0 width to use variable field size", -29, 11),
            number("Field width for Subdirectories", 'S', -26, 12, 24, 2, s.subdir_width),
            number("Field width for Archive name", 'A', -26, 13, 24, 2, s.archive_width),
            number("Field width for Comment or category", 'C', -26, 14, 24, 2, s.text_width),
            yes_no("Print comments bEfore categories", 'E', -29, 16, 23, s.comments_first),
            yes_no("Always start New line for comment/category info", 'N', -29, 17, 23,
                   s.texts_on_new_line),
            number("MaX wrapped print lines per file", 'X', -29, 18, 24, 2, s.max_wrapped_lines,
                   kItemNumberMax, 20),
            number("Indentation for Wrapped lines", 'W', -29, 19, 23, 3, s.wrap_indent,
                   kItemNumberMax, 100),
            back("Return to primary configuration menu", -29, 21, MenuAction::DateStyle),
        }};
    return t;
}

}  // namespace

namespace {

// TALLYVOL/Extended's "Database size limits": the limits take ten digits, so their
// values start two columns further left and the box is two columns wider.
MenuTable extended_size_limits(MenuTable t) {
    // The standard fields end at column 20 (15 + 6 - 1), two columns from the box side at 22. Ten
    // characters from column 13 end at 22, so the side moves to 24 to keep that gap.
    t.box_right = static_cast<int8_t>(t.box_right + 2);
    // Selected by kind, so the comment and category lengths keep their fields and still end at
    // column 20.
    for (MenuItem& m : t.items)
        if (m.kind == kItemNumberLimit) {
            m.value_x = 13;
            // Ten digits are enough for 4294967295, the largest 32-bit limit.
            m.width = 10;
        }
    // The table came in by value, so the standard one is unchanged; the copied items still point
    // at the same settings.
    return t;
}

}  // namespace

// The tables live until the program ends, so menu_do can hold its reference while submenus open on
// top of it.
const MenuTable& menu_table(MenuId id) {
    // Built at the first call, not at program start, so settings() is first asked for when a menu
    // is needed.
    static const std::array<MenuTable, kMenuCount> tables = build_tables();
    // Has to follow tables, which it is copied from.
    static const MenuTable extended_limits = extended_size_limits(tables[kSizeLimitsMenu]);
    // The edition is tested at each call, so it may be decided after the tables were built.
    if (id == kSizeLimitsMenu && program().extended_edition) return extended_limits;
    // The id is the index into the array, so kMenuCount itself is not a valid argument.
    return tables[id];
}

}  // namespace tv
