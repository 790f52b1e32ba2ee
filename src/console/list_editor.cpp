/*
 * Builds and edits a linked list of file specifications, either one prompt at a time or in a grid
 * of cells over the whole screen. The entry point clears the abort flag and picks the way; line
 * entry can hand its list over to the grid, but not the reverse. Both loop around edit_line and
 * turn its ending key into a stored entry, a cursor move or a return. The list passed in is taken
 * over and may be freed, so a caller must go on with the returned pointer alone.
 */
#include "console/list_editor.h"

#include <cstdio>
#include <cstring>

#include "console/find_list.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/names.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

constexpr int kGridColumns = 5, kGridRows = 20, kCellWidth = 15, kFieldWidth = 12;
constexpr int kGridSlots = kGridColumns * kGridRows;
constexpr int kLineModeLimit = 100;

SpecEntry* entry_from_text(const char* text) {
    char name[9], ext[4];
    split_name_ext(text, name, ext);
    SpecEntry* e = new_spec_entry(name, ext);
    if (e) set_whole_pattern(*e, text);
    return e;
}

// out needs 13 bytes: eight for the name, the dot, three for the extension and the terminator. A
// deleted entry gives an empty text, so the editor opens on an empty field.
void entry_text(const SpecEntry& e, char* out) {
    if (spec_deleted(e))
        out[0] = '\0';
    else
        std::snprintf(out, 13, "%s.%s", e.name, e.ext);
}

// Slots run down the columns: slot 43 is column 2, row 3. The list order is the slot order, and
// count has to follow each change of head.
struct Grid {
    SpecEntry* head = nullptr;
    int count = 0;
    int col = 0, row = 0;
    int slot() const { return col * kGridRows + row; }
    // The slot after the last entry takes a new one, while the grid has room.
    int new_slot() const { return count < kGridSlots ? count : count - 1; }
    // The rightmost column whose slot on row r is in use or is the new one. With 45 entries, row 3
    // gives column 2 (slot 43), but row 8 would be slot 48, past 45, so it gives column 1.
    int last_col_on_row(int r) const {
        int used = new_slot();
        int c = used / kGridRows;
        if (c * kGridRows + r > used) --c;
        return c < 0 ? 0 : c;
    }
};

void draw_grid(const Grid& g) {
    clear_screen();
    int i = 0;
    for (SpecEntry* e = g.head; e; e = e->next, ++i) {
        goto_xy((i / kGridRows) * kCellWidth, i % kGridRows);
        char text[13];
        entry_text(*e, text);
        write_text(spec_deleted(*e) ? "(deleted)" : text, kToScreen);
    }
    goto_xy(0, screen_state().height - 1);
    write_text("^R - \fR\tedraw,  ^A - delete \fA\tll, ^E - delete \fE\tntry, F10 - done",
               kToScreen);
}

// Stores an edited text in the slot: it replaces the entry there, or becomes a new
// one at the new slot; an empty text changes nothing.  False when out of memory.
bool store(Grid& g, const char* text) {
    if (!text[0]) return true;
    if (g.slot() < g.count) {
        SpecEntry* e = find_list(g.slot(), g.head);
        // The field shows NAME.EXT: left as it was, it keeps the pattern typed.
        char shown[13];
        entry_text(*e, shown);
        if (std::strcmp(shown, text) == 0) return true;
        char name[9], ext[4];
        split_name_ext(text, name, ext);
        std::memcpy(e->name, name, sizeof e->name);
        std::memcpy(e->ext, ext, sizeof e->ext);
        set_whole_pattern(*e, text);
        return true;
    }
    if (g.count >= kGridSlots) return true;
    SpecEntry* e = entry_from_text(text);
    if (!e) return false;
    g.head = append_spec(g.head, e);
    ++g.count;
    return true;
}

// Keeps the cursor on a slot that exists after a move.
void settle(Grid& g, uint16_t key) {
    int limit = g.new_slot();
    if (g.slot() <= limit) return;
    // Up from the top wraps to row 19, which a partly filled column may not have: with 45 entries,
    // column 2 goes from slot 59 back to row 5, the new slot 45.
    if (key == key::kUp) {
        g.row = limit % kGridRows;
        if (g.col * kGridRows + g.row > limit) g.col = limit / kGridRows;
    } else if (key == key::kRight) {
        g.col = 0;
    } else if (key == key::kDown) {
        g.row = 0;
    } else {
        g.col = limit / kGridRows;
        g.row = limit % kGridRows;
    }
}

SpecEntry* full_screen(SpecEntry* list) {
    Grid g;
    g.head = list;
    g.count = spec_list_length(list);
    draw_grid(g);
    while (true) {
        char text[13] = {};
        SpecEntry* e = g.slot() < g.count ? find_list(g.slot(), g.head) : nullptr;
        if (e) entry_text(*e, text);
        int flags = kEditMacros | kEditUpper | kEditLeaveAtEdges |
                    (e && spec_deleted(*e) ? kEditPlaceholder : 0);
        // The edit works on a copy, so the keys handled before store() drop what was typed: Esc,
        // Ctrl-A, Ctrl-E, Ctrl-R and Tab.
        uint16_t k = edit_line(kFieldWidth, kFieldWidth, g.col * kCellWidth, g.row, text, flags);
        if (k == key::kEsc) {
            prompt_state().command_aborted = true;
            clear_screen();
            return clean_spec_list(g.head);
        }
        if (k == key::ctrl('A')) {
            free_spec_list(g.head);
            g = Grid{};
            draw_grid(g);
            continue;
        }
        if (k == key::ctrl('E')) {
            if (e) {
                // The entry stays linked with its texts emptied, so the slots after it keep their
                // places until the list is cleaned.
                e->name[0] = e->ext[0] = e->whole[0] = '\0';
                goto_xy(g.col * kCellWidth, g.row);
                write_field(kFieldWidth, "(deleted)", kToScreen);
            }
            continue;
        }
        if (k == key::ctrl('R')) {
            g.head = clean_spec_list(g.head);
            g.count = spec_list_length(g.head);
            // The list may be shorter now; key 0 makes settle fall back to the new slot if the
            // cursor is beyond it.
            settle(g, 0);
            draw_grid(g);
            continue;
        }
        if (k == key::kTab) continue;
        if (!store(g, text)) {
            show_message("Out of memory in get_list", kMsgBottomLine);
            prompt_state().command_aborted = true;
            return clean_spec_list(g.head);
        }
        switch (k) {
            case key::kF10:
                clear_screen();
                return clean_spec_list(g.head);
            case key::kEnter: {
                // Enter goes on down the column and into the next one, from slot 19 to column 1,
                // row 0; on the last slot it stays.
                int next = g.slot() + 1;
                if (next < kGridSlots) {
                    g.col = next / kGridRows;
                    g.row = next % kGridRows;
                }
                break;
            }
            case key::kHome:
                g.col = g.row = 0;
                break;
            case key::kUp:
                g.row = g.row > 0 ? g.row - 1 : kGridRows - 1;
                break;
            case key::kDown:
                g.row = g.row < kGridRows - 1 ? g.row + 1 : 0;
                break;
            case key::kLeft:
                g.col = g.col > 0 ? g.col - 1 : g.last_col_on_row(g.row);
                break;
            case key::kRight:
                g.col = g.col < kGridColumns - 1 ? g.col + 1 : 0;
                break;
            case key::kEnd:
                g.col = g.new_slot() / kGridRows;
                g.row = g.new_slot() % kGridRows;
                break;
            case key::kCtrlLeft:
                g.col = 0;
                break;
            case key::kCtrlRight:
                g.col = g.last_col_on_row(g.row);
                break;
            default:
                beep();
                break;
        }
        settle(g, k);
    }
}

// Collects entries in a second list, fresh, and leaves the passed one untouched until the first
// specification is made; from then on fresh is the one list left.
SpecEntry* line_entry(SpecEntry* list) {
    write_prompt("Hit TAB to edit filespec's in full-screen display\n");
    SpecEntry* fresh = nullptr;
    bool typed = false;
    int count = 0;
    while (true) {
        if (count >= kLineModeLimit) return full_screen(fresh);
        write_prompt("Filespec:");
        char text[13] = {};
        uint16_t k =
            edit_line(kFieldWidth, kFieldWidth, 10, cursor_row(), text, kEditMacros | kEditUpper);
        if (k == key::kEsc) {
            prompt_state().command_aborted = true;
            clear_screen();
            // Nothing typed yet: the list passed is kept, Esc changes nothing.
            if (!typed) return list;
            return clean_spec_list(fresh);
        }
        if (k == key::kTab) return full_screen(typed ? fresh : list);
        if (k != key::kEnter) {
            newline(kToScreen);
            continue;
        }
        if (!text[0]) {
            // An empty first answer means an empty list: the old one is freed and null is
            // returned.
            if (!typed) free_spec_list(list);
            return fresh;
        }
        SpecEntry* e = entry_from_text(text);
        if (!e) {
            show_message("Out of memory in get_list", kMsgBottomLine);
            prompt_state().command_aborted = true;
            return typed ? fresh : list;
        }
        if (!typed) {
            // Freed after the new entry exists, so running out of memory on the first one still
            // returns the old list.
            free_spec_list(list);
            typed = true;
        }
        fresh = append_spec(fresh, e);
        ++count;
    }
}

}  // namespace

SpecEntry* get_list(SpecEntry* list, int mode) {
    prompt_state().command_aborted = false;
    return mode == 1 ? full_screen(list) : line_entry(list);
}

}  // namespace tv
