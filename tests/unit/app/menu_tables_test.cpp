// The menu tables are data: check them as data.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

#include "app/menu_engine.h"

namespace tv {
namespace {

// Walks the menu tables from id 0 up to kMenuCount and checks hot keys, links between items and
// submenu references without running a menu. Items are numbered from 1 in links but stored from 0,
// and link 0 means that nothing is selected. menu_link gives the target for an item and a
// direction (0 is up, 1 is down, 3 is right), and entry_selectable tells whether a target can be
// selected. The last test fixes the links of particular items, so moving items in those menus
// means changing its numbers.
TEST(MenuTables, HotKeysAreInTheirLabelsAndUniqueInEachMenu) {
    for (int id = 0; id < kMenuCount; ++id) {
        const MenuTable& t = menu_table(static_cast<MenuId>(id));
        std::set<uint16_t> seen;
        for (size_t i = 0; i < t.items.size(); ++i) {
            const MenuItem& m = t.items[i];
            SCOPED_TRACE(std::string(t.title) + ": " + m.text);
            if (m.kind == kItemHeading) {
                EXPECT_EQ(m.hot, 0);
                continue;
            }
            ASSERT_NE(m.hot, 0);
            // The set is made anew for each menu, so two menus may share a hot key but two items
            // of one menu may not.
            EXPECT_TRUE(seen.insert(m.hot).second) << "hot key used twice";
            int pos = hot_position(m);
            if (m.hot < 32) {
                // "^X" items: the caret and the letter of their control key.
                EXPECT_EQ(m.text[0], '^');
                // A control code is its letter less 64, the code of '@': ^Q is 17, and 64 + 17 is
                // 81, 'Q'.
                EXPECT_EQ(m.text[1], '@' + m.hot);
                EXPECT_EQ(hot_length(m), 2);
            } else {
                EXPECT_EQ(m.text[pos], m.hot);
                // The search minds letter case: 'B' in "LaBeling drive" is found at offset 2.
                EXPECT_EQ(std::strchr(m.text, m.hot) - m.text, pos) << "not the first occurrence";
                EXPECT_EQ(hot_length(m), 1);
                EXPECT_TRUE(std::isupper(m.hot) || std::isdigit(m.hot));
            }
        }
    }
}

TEST(MenuTables, EveryLinkNamesASelectableItemOrNone) {
    for (int id = 0; id < kMenuCount; ++id) {
        const MenuTable& t = menu_table(static_cast<MenuId>(id));
        int last = static_cast<int>(t.items.size());
        EXPECT_TRUE(entry_selectable(t, t.initial)) << t.title;
        for (int e = 1; e <= last; ++e) {
            const MenuItem& m = t.items[static_cast<size_t>(e - 1)];
            if (m.kind == kItemHeading) continue;
            for (uint8_t link : {m.up, m.down, m.left, m.right}) {
                // Neither value is an item number. What menu_link makes of them is checked in the
                // loop over the directions below.
                if (link == kAutoLink || link == 0) continue;
                EXPECT_TRUE(entry_selectable(t, link))
                    << t.title << " " << m.text << " -> " << int(link);
            }
            for (int dir = 0; dir < 4; ++dir) {
                int to = menu_link(t, e, dir);
                EXPECT_TRUE(to == 0 || entry_selectable(t, to)) << t.title << " " << m.text;
            }
        }
    }
}

TEST(MenuTables, EveryMenuIsReachableFromTheMainMenu) {
    // A menu is queued just the first time insert() accepts it, so menus that lead back to each
    // other cannot keep the loop going.
    std::set<int> reached = {kMainMenu};
    std::vector<int> todo = {kMainMenu};
    while (!todo.empty()) {
        const MenuTable& t = menu_table(static_cast<MenuId>(todo.back()));
        todo.pop_back();
        for (const MenuItem& m : t.items)
            if (m.kind == kItemSubmenu && reached.insert(m.submenu).second)
                todo.push_back(m.submenu);
    }
    EXPECT_EQ(reached.size(), static_cast<size_t>(kMenuCount));
}

TEST(MenuTables, SingleColumnMenusLinkInOrderAndTwoColumnMenusAsGiven) {
    const MenuTable& config = menu_table(kConfigMenu);
    EXPECT_EQ(menu_link(config, 1, 0), 1);  // the first item's up link is itself
    EXPECT_EQ(menu_link(config, 1, 1), 2);
    EXPECT_EQ(menu_link(config, 12, 1), 12);  // the last links to itself
    EXPECT_EQ(menu_link(config, 5, 2), 5);
    const MenuTable& video = menu_table(kVideoMenu);
    EXPECT_EQ(menu_link(video, 4, 1), 6);  // over the heading
    const MenuTable& indexing = menu_table(kIndexingMenu);
    EXPECT_EQ(menu_link(indexing, 10, 3), 0);  // Right on "LaBeling drive": nothing to select
    EXPECT_EQ(menu_link(indexing, 1, 3), 13);
    const MenuTable& main = menu_table(kMainMenu);
    // Up gives 0 here, while the first item of the configuration menu gives itself: the two ends
    // behave differently.
    EXPECT_EQ(menu_link(main, 2, 0), 0);
    EXPECT_EQ(menu_link(main, 20, 1), 22);
}

}  // namespace
}  // namespace tv
