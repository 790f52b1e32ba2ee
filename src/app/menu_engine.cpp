/*
 * Runs the menus from their tables. menu_do draws a menu, reads a key and turns it into an entry
 * to run, an entry to select, or nothing. run_item then edits the setting behind the entry, opens
 * a submenu by calling menu_do again, or calls do_action, and its RunResult tells the loop to go
 * on, leave, redraw or beep. The menu_drawn flag in the screen state ties these together: while it
 * is false the next pass of the loop repaints the whole menu. The selected entry of a menu
 * outlives the call, so the menu reopens where it was left.
 */
#include "app/menu_engine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/startup.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/list_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"

namespace tv {
namespace {

// What run_item asks of the loop in menu_do: carry on, leave the menu, repaint it, or beep and
// keep the bar where it is.
enum RunResult { kRunDone = 0, kRunLeave = 1, kRunRedraw = 2, kRunRefused = 3 };
// How an entry was started; moves_after uses it to decide whether the bar steps on afterwards.
enum Mode { kModeEnter, kModeSpace, kModeHotKey, kModeTyped };
enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// Entry numbers count from 1; a value here means something once current_set is true for that menu.
int current[kMenuCount];
bool current_set[kMenuCount];

// Entry 1 is items[0]. The number is not checked, so callers pass 1 to last_entry.
const MenuItem& entry(const MenuTable& t, int e) {
    return t.items[static_cast<size_t>(e - 1)];
}
int last_entry(const MenuTable& t) {
    return static_cast<int>(t.items.size());
}

// Writes a label with its hot characters highlighted.
void draw_label(const MenuTable& t, int e) {
    const MenuItem& m = entry(t, e);
    ScreenState& s = screen_state();
    int len = static_cast<int>(std::strlen(m.text));
    int pos = hot_position(m), hot = hot_length(m);
    goto_xy(s.centre + m.x, m.row);
    // The label goes out in three pieces: "ABout Tallyvol" with hot letter B gives 1 plain, 1
    // highlighted and 12 plain characters.
    write_field(pos, m.text, kToScreen);
    select_role(kRoleHighlight);
    write_field(hot, m.text + pos, kToScreen);
    select_role(kRoleNormal);
    write_field(len - pos - hot, m.text + pos + hot, kToScreen);
}

void draw_value(const MenuItem& m) {
    ScreenState& s = screen_state();
    const Settings& set = settings();
    goto_xy(s.centre + m.value_x, m.row);
    switch (m.kind) {
        case kItemDrive:
        case kItemDriveHighlighted: {
            // With a width of 1 the second character ends the text; a wider field gets a blank
            // after the letter.
            char text[3] = {set.drive_letter(m.drive), m.width > 1 ? ' ' : '\0', '\0'};
            if (m.kind == kItemDriveHighlighted) select_role(kRoleHighlight);
            write_text(text, kToScreen);
            select_role(kRoleNormal);
            break;
        }
        case kItemNumber:
        case kItemNumberMax:
            write_long(*m.number, m.width, kToScreen);
            break;
        case kItemNumberLimit:
            write_long(static_cast<long>(*m.limit), m.width, kToScreen);
            break;
        case kItemString:
            write_field(m.width, m.string[0] ? m.string : "(none)", kToScreen);
            break;
        case kItemList:
            // A list with entries shows no value. The "(none)" disappears after editing because
            // the list case asks for a full redraw.
            if (!*m.list) write_text("(none)", kToScreen);
            break;
        case kItemYesNo:
            // The blank in " NO" makes both words three characters long, so one covers the other.
            write_text(*m.number ? "YES" : " NO", kToScreen);
            break;
        case kItemYesNoInverted:
            write_text(*m.number ? " NO" : "YES", kToScreen);
            break;
        case kItemChoice:
            write_field(m.width, m.choices[*m.number], kToScreen);
            break;
        default:
            break;
    }
}

void draw_entry(const MenuTable& t, int e) {
    draw_label(t, e);
    if (entry(t, e).kind != kItemHeading) draw_value(entry(t, e));
}

void draw_menu(const MenuTable& t) {
    ScreenState& s = screen_state();
    clear_screen();
    goto_xy(s.centre + t.title_x, t.title_row);
    write_text(t.title, kToScreen);
    for (int e = 1; e <= last_entry(t); ++e) draw_entry(t, e);
    draw_box(t.box_left, t.box_top, t.box_right, t.box_bottom);
    s.scroll_top = s.below_box_row;
    s.action_area_written = false;
    s.menu_drawn = true;
}

void paint_selection(const MenuTable& t, int e) {
    const MenuItem& m = entry(t, e);
    goto_xy(screen_state().centre + m.x, m.row);
    paint_bar(static_cast<int>(std::strlen(m.text)));
}

void prepare_action_area() {
    ScreenState& s = screen_state();
    // With no menu on the screen the action gets it whole, from row 0; otherwise it gets the rows
    // below the box, cleared if an earlier action wrote there.
    if (!s.menu_drawn) {
        clear_screen();
        s.next_message_row = 0;
    } else {
        if (s.action_area_written) clear_lines(s.below_box_row, s.height - 1);
        s.next_message_row = s.below_box_row;
    }
    s.action_area_written = false;
}

// A size limit: a word as typed in the standard edition (the menu keeps its low
// 16 bits); TALLYVOL/Extended takes any count up to 32 bits and refuses a
// negative one.
int run_limit(const MenuItem& m) {
    long v = read_number(static_cast<long>(*m.limit), m.width);
    if (prompt_state().invalid_number) return kRunRefused;
    // The cast wraps rather than clamps: 70000 typed here is stored as 4464.
    if (!program().extended_edition) {
        *m.limit = static_cast<uint16_t>(v);
    } else if (v < 0) {
        beep();
        return kRunRefused;
    } else {
        *m.limit = static_cast<uint32_t>(std::min<long>(v, 0xFFFFFFFF));
    }
    return kRunDone;
}

int run_number(const MenuItem& m) {
    if (m.kind == kItemNumberLimit) return run_limit(m);
    long v = read_number(*m.number, m.width);
    if (prompt_state().invalid_number) return kRunRefused;
    if (m.kind == kItemNumberMax) {
        // Too large and negative numbers both end at the maximum: with a maximum of 1023, 2000 and
        // -5 each give 1023.
        unsigned long u = static_cast<unsigned long>(v);
        if (v < 0 || u >= m.max) v = m.max;
    }
    *m.number = static_cast<uint16_t>(v);
    return kRunDone;
}

int run_item(const MenuTable& t, int e) {
    const MenuItem& m = entry(t, e);
    ScreenState& s = screen_state();
    if (video_method()) paint_selection(t, e);
    goto_xy(s.centre + m.value_x, m.row);
    int result = kRunDone;
    switch (m.kind) {
        case kItemDrive:
        case kItemDriveHighlighted: {
            int letter = ask_key(settings().drive_letter(m.drive));
            // Any other key leaves the drive setting as it was.
            if (letter < 'A' || letter > 'Z') {
                result = kRunRefused;
            } else {
                set_drive_letter(m.drive, static_cast<char>(letter));
            }
            break;
        }
        case kItemNumber:
        case kItemNumberMax:
        case kItemNumberLimit:
            result = run_number(m);
            break;
        case kItemString:
            edit_line(m.width, m.width, -1, -1, m.string,
                      kEditMacros | kEditBeepStrange | (m.string[0] ? 0 : kEditPlaceholder));
            break;
        case kItemList:
            // The list editor writes several lines of its own: it starts below the
            // menu box rather than in the middle of the value column.
            prepare_action_area();
            goto_xy(0, s.below_box_row);
            *m.list = get_list(*m.list, 0);
            return kRunRedraw;
        case kItemYesNo:
        case kItemYesNoInverted:
            *m.number = *m.number ? 0 : 1;
            break;
        case kItemChoice:
            // The empty text ends the choices, so stepping onto it goes back to 0: three texts
            // give 0, 1, 2, 0.
            ++*m.number;
            if (!m.choices[*m.number][0]) *m.number = 0;
            break;
        case kItemSubmenu:
            menu_do(m.submenu, false);
            return kRunRedraw;
        case kItemReturn:
            // A nonzero answer from do_action keeps the menu open. The screen writing method is
            // read here, at the moment of leaving, because the user may just have changed it.
            if (m.action == MenuAction::None) return kRunLeave;
            return do_action(m.action, m.argument_is_method ? settings().menu_method : m.argument)
                       ? kRunDone
                       : kRunLeave;
        case kItemAction:
            prepare_action_area();
            goto_xy(0, s.below_box_row);
            do_action(m.action, m.argument);
            // Lets prepare_action_area know that the next action has old output to clear.
            s.action_area_written = true;
            return kRunDone;
        case kItemHeading:
            return kRunDone;
        default:
            write_text("Undefined case in menu_do", kToScreen);
            return kRunLeave;
    }
    if (result != kRunRefused && s.menu_drawn) draw_entry(t, e);
    return result;
}

// Space and hot keys leave the bar on a choice, so pressing them again steps through its texts;
// Enter moves on.
bool moves_after(ItemKind kind, Mode mode) {
    switch (mode) {
        case kModeEnter:
        case kModeTyped:
            return true;
        case kModeHotKey:
            return kind == kItemNumber || kind == kItemNumberMax || kind == kItemNumberLimit ||
                   kind == kItemString || kind == kItemYesNo || kind == kItemYesNoInverted;
        case kModeSpace:
            return kind == kItemYesNo || kind == kItemYesNoInverted;
    }
    return false;
}

// Control codes pass through toupper unchanged. The first entry with the key wins, so a key used
// twice in a menu would not reach the second one.
int hot_key_entry(const MenuTable& t, uint16_t k) {
    if (k == 0 || k > 255) return 0;
    uint16_t upper = static_cast<uint16_t>(std::toupper(k));
    for (int e = 1; e <= last_entry(t); ++e)
        if (entry(t, e).hot && entry(t, e).hot == upper) return e;
    return 0;
}

}  // namespace

int hot_position(const MenuItem& m) {
    if (m.kind == kItemHeading || !m.hot) return 0;
    if (m.hot < 32) return 0;  // "^X" items highlight their first two characters
    // The search is case-sensitive, which is why labels capitalise a letter inside a word: N in
    // "ReName" is found at position 2.
    const char* p = std::strchr(m.text, static_cast<char>(m.hot));
    return p ? static_cast<int>(p - m.text) : 0;
}

int hot_length(const MenuItem& m) {
    if (m.kind == kItemHeading || !m.hot) return 0;
    return m.hot < 32 ? 2 : 1;
}

bool entry_selectable(const MenuTable& t, int e) {
    return e >= 1 && e <= last_entry(t) && entry(t, e).kind != kItemHeading;
}

int menu_link(const MenuTable& t, int e, int direction) {
    const MenuItem& m = entry(t, e);
    uint8_t links[4] = {m.up, m.down, m.left, m.right};
    int target = links[direction];
    if (target == kAutoLink) {
        // Left and right have no automatic rule and lead back to the entry itself, as do up on the
        // first selectable entry and down on the last.
        target = e;
        if (direction == kUp) {
            for (int p = e - 1; p >= 1; --p)
                if (entry_selectable(t, p)) {
                    target = p;
                    break;
                }
        } else if (direction == kDown) {
            for (int n = e + 1; n <= last_entry(t); ++n)
                if (entry_selectable(t, n)) {
                    target = n;
                    break;
                }
        }
    }
    return entry_selectable(t, target) ? target : 0;
}

int menu_current(MenuId id) {
    if (!current_set[id]) {
        current[id] = menu_table(id).initial;
        current_set[id] = true;
    }
    return current[id];
}

// The next opening of a menu takes its table's initial entry again.
void reset_menus() {
    for (bool& set : current_set) set = false;
}

void menu_do(MenuId id, bool main_menu) {
    const MenuTable& t = menu_table(id);
    ScreenState& s = screen_state();
    s.menu_drawn = false;
    int c = menu_current(id);
    // p is the entry that carries the bar on the screen, c the one that should; they differ until
    // the bar is repainted.
    int p = c;
    bool bar = true;
    while (true) {
        if (!s.menu_drawn) {
            draw_menu(t);
            bar = true;
        }
        if (main_menu) first_menu_checks();
        if (bar) {
            if (p != c) draw_entry(t, p);
            draw_entry(t, c);
            paint_selection(t, c);
            p = c;
            bar = false;
        }
        uint16_t k = read_key();
        int run = 0, select = 0;
        Mode mode = kModeEnter;
        if (k == key::kEnter) {
            run = c;
        } else if (k == key::kSpace) {
            run = c;
            mode = kModeSpace;
        } else if (k == key::kEsc) {
            // Esc runs the return item, so the action tied to leaving is not skipped. A menu
            // without such an item is left at once.
            for (int e = 1; e <= last_entry(t); ++e)
                if (entry(t, e).kind == kItemReturn) {
                    run = e;
                    break;
                }
            if (!run) return;
        } else if (k == key::kHome) {
            for (int e = 1; e <= last_entry(t) && !select; ++e)
                if (entry_selectable(t, e)) select = e;
        } else if (k == key::kEnd) {
            select = last_entry(t);
        } else if (k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight) {
            int dir = k == key::kUp     ? kUp
                      : k == key::kDown ? kDown
                      : k == key::kLeft ? kLeft
                                        : kRight;
            select = menu_link(t, c, dir);
        } else if (int hot = hot_key_entry(t, k)) {
            c = hot;
            current[id] = c;
            run = hot;
            mode = kModeHotKey;
        } else if (k < 256 && entry(t, c).kind < kItemYesNo) {
            // Typing on a drive, number, string or list entry starts its editor; the key is put
            // back so that the editor reads it as its first input.
            push_key(k);
            run = c;
            mode = kModeTyped;
        } else if (k < 256) {
            beep();
            continue;
        } else {
            continue;
        }

        if (run) {
            if (p != c) bar = true;
            if (bar) {
                if (p != c) draw_entry(t, p);
                p = c;
                bar = false;
            }
            int result = run_item(t, run);
            if (result == kRunLeave) return;
            if (result == kRunRedraw) s.menu_drawn = false;
            if (result == kRunRefused) {
                beep();
                bar = true;
                continue;
            }
            bar = true;
            // Tested after the item has run, so a change to the motion setting itself already
            // counts.
            if (settings().manual_menu_motion || !moves_after(entry(t, run).kind, mode)) continue;
            select = menu_link(t, run, kDown);
        }
        // A select of 0, from a missing link or no request, fails this test and the bar stays.
        if (entry_selectable(t, select) && select != c) {
            c = select;
            current[id] = c;
            bar = true;
        }
    }
}

}  // namespace tv
