/*
 * Shows the colour settings as a table and changes them in place as keys are pressed.
 * select_colours() loops over drawing the table, marking the current cell and reading a key;
 * value() gives both the drawing and the keys direct access to the stored number. Changes take
 * effect at once and no earlier state is kept, so Esc leaves them in force just as Enter does.
 */
#include "console/colour_table.h"

#include <algorithm>
#include <vector>

#include "console/display.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"

namespace tv {
namespace {

// The stored mode and colour numbers are indices into these two arrays, so their order is fixed by
// the settings and their lengths by maximum().
const char* const kModeNames[] = {"none", "bold", "blink", "bold+blink"};
const char* const kColourNames[] = {"black", "red",     "green", "yellow",
                                    "blue",  "magenta", "cyan",  "white"};

struct Row {
    const char* label;
    int role;
};

// Gives four rows for the DOS and MDA methods and five for the others. The border, when present,
// is the last row.
std::vector<Row> table_rows() {
    std::vector<Row> rows = {{"  Normal text  ", kRoleNormal},
                             {"  Highlights   ", kRoleHighlight},
                             {"  Status info  ", kRoleStatus}};
    uint16_t method = settings().method;
    if (method != kMethodDos) rows.push_back({"  Selector bar ", kRoleSelector});
    if (method != kMethodMda) rows.push_back({"  Border color ", kRoleBorder});
    return rows;
}

// The colours lie in three groups of five roles: modes, then foregrounds, then backgrounds. Role 1
// in column 2 is element 11.
uint16_t& value(int role, int column) {
    return settings().colours[column * 5 + role];
}
int maximum(int column) {
    return column == 0 ? 3 : 7;
}

void draw_table(const std::vector<Row>& rows) {
    ScreenState& s = screen_state();
    apply_colours(false);
    clear_lines(6, s.height - 1);
    goto_xy(s.centre - 9, 7);
    write_field(55, "Attribute   Foreground  Background", kToScreen);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        bool border = r.role == kRoleBorder;
        if (border) {
            // The border has no blinking.
            uint16_t& mode = value(r.role, 0);
            // Takes the blinking out of the mode: bold+blink becomes bold, blink becomes none. As
            // this runs at each redraw, + on a bold border steps to blink and shows as none, so
            // the keys switch between none and bold.
            if (mode == 3) mode = 1;
            if (mode == 2) mode = 0;
        }
        goto_xy(s.centre - 28, 9 + static_cast<int>(i));
        select_role(border ? kRoleNormal : r.role);
        write_text(r.label, kToScreen);
        write_spaces(4, kToScreen);
        select_role(kRoleNormal);
        write_field(12, kModeNames[value(r.role, 0)], kToScreen);
        write_field(12, kColourNames[value(r.role, 1)], kToScreen);
        if (!border) write_field(10, kColourNames[value(r.role, 2)], kToScreen);
    }
    // The bottom edge follows the row count: five rows end on row 13 and the box on row 14.
    draw_box(-29, 6, 27, 12 + static_cast<int>(rows.size()) - 3);
}

}  // namespace

void select_colours() {
    Settings& set = settings();
    ScreenState& s = screen_state();
    display_setup(set.menu_method);
    select_role(kRoleNormal);
    clear_screen();
    goto_xy(s.centre - 8, 0);
    write_text("Color Selection\n", kToScreen);
    newline(kToScreen);
    goto_xy(s.centre - 32, cursor_row());
    write_text("Use + and - keys to cycle forward and backward through colors,\n", kToScreen);
    goto_xy(s.centre - 34, cursor_row());
    write_text("cursor arrow keys to select which item is to be changed, and ENTER\n", kToScreen);
    goto_xy(s.centre - 36, cursor_row());
    write_text("when done.  On a monochrome system, blue on black will give underline.\n",
               kToScreen);
    std::vector<Row> rows = table_rows();
    int row = 0, col = 0;
    while (true) {
        draw_table(rows);
        // A label of 15 characters and 4 spaces, starting at centre - 28, put the first value at
        // centre - 9; the value fields are 12 wide.
        goto_xy(s.centre - 9 + 12 * col, 9 + row);
        paint_bar(10);
        uint16_t k = read_key();
        bool border_row = rows[static_cast<size_t>(row)].role == kRoleBorder;
        switch (k) {
            case key::kEnter:
            case key::kEsc:
                goto_xy(0, 14);
                return;
            case key::kSpace:
            case '+': {
                uint16_t& v = value(rows[static_cast<size_t>(row)].role, col);
                // Wraps from the largest value to 0, so holding the key runs through all choices.
                v = v >= maximum(col) ? 0 : v + 1;
                break;
            }
            case '-': {
                uint16_t& v = value(rows[static_cast<size_t>(row)].role, col);
                // Zero is tested first because the value is unsigned and would otherwise wrap to
                // 65535.
                v = v == 0 ? static_cast<uint16_t>(maximum(col)) : v - 1;
                break;
            }
            case key::kHome:
                row = col = 0;
                break;
            case key::kUp:
                row = std::max(row - 1, 0);
                break;
            case key::kDown: {
                int next = std::min(row + 1, static_cast<int>(rows.size()) - 1);
                // The border has no background cell, so moving down to it from that column is
                // refused; the test at kRight closes the other way in.
                if (!(rows[static_cast<size_t>(next)].role == kRoleBorder && col == 2)) row = next;
                break;
            }
            case key::kLeft:
                col = std::max(col - 1, 0);
                break;
            case key::kRight:
                if (!(border_row && col + 1 == 2)) col = std::min(col + 1, 2);
                break;
            default:
                beep();
        }
    }
}

}  // namespace tv
