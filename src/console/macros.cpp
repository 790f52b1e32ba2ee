/*
 * Empties, edits or shows the 26 macro texts held in settings(). The editor draws the table, then
 * takes Alt+letter keys until another key comes, and changes the settings at once. Its result says
 * just whether to save the configuration file, so a No still leaves the changes in memory.
 */
#include "console/macros.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr const char* kAltName = "Alt";

void show_entry(int index) {
    char label[5] = {' ', static_cast<char>('A' + index), ':', ' ', 0};
    write_text(label, kToScreen);
    write_field_highlighted(kMacroLength, settings().macros[index]);
}

// Eight rows of three letters (A-H, J-Q, S-Z), then a row for I and R.
void show_table(int top_row) {
    goto_xy(0, top_row);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 3; ++c) show_entry(r + 9 * c);
        newline(kToScreen);
    }
    // The ninth row has two cells, since its third would be index 26, one past Z; the rest of the
    // row is cleared instead.
    show_entry(8);
    show_entry(17);
    clear_to_eol();
    newline(kToScreen);
    clear_to_eol();
}

// True when the user wants the edited macros saved.
bool edit_macros() {
    clear_screen();
    goto_xy(22, 0);
    select_role(kRoleHighlight);
    write_strings(false, {"Keyboard macros (with ", kAltName, " key)"});
    select_role(kRoleNormal);
    show_table(2);
    goto_xy(1, 12);
    write_strings(true, {"Hit ", kAltName, "+key to be changed, or any other to continue: "});
    bool edited = false;
    while (true) {
        int index = alt_letter(read_key());
        if (index < 0) break;
        goto_xy(1, 14);
        char letter[2] = {static_cast<char>('A' + index), 0};
        write_strings(true, {"Enter string for ", kAltName, "-", letter, ": "});
        clear_to_eol();
        char* text = getname(kMacroLength, 0, settings().macros[index]);
        // getname returns null both for an empty answer and for Esc; the abort flag tells them
        // apart, so an empty answer empties the macro and Esc leaves it alone.
        if (text || !command_aborted()) {
            std::strncpy(settings().macros[index], text ? text : "", kMacroLength);
            settings().macros[index][kMacroLength] = '\0';
            mem::release(text);
            edited = true;
            // Columns are 26 cells apart, which has to equal the label's four plus kMacroLength as
            // show_table lays them out: L, index 11, is at column 26, row 4.
            goto_xy(4 + 26 * (index / 9) - 4, 2 + index % 9);
            show_entry(index);
            clear_lines(13, screen_state().height - 1);
        }
        // Column 54 is just past the prompt, which starts at 1 and is 53 characters long.
        goto_xy(54, 12);
        clear_to_eol();
    }
    if (edited) {
        clear_lines(14, 14);
        write_prompt("Save configuration file (Y/N)? ");
        return ask_yes_no(-1) != 0;
    }
    return false;
}

}  // namespace

bool keyboard_macros(int mode) {
    switch (mode) {
        case 0:
            for (auto& m : settings().macros) m[0] = '\0';
            break;
        case 1:
            return edit_macros();
        case 2:
            goto_xy(0, 14);
            show_table(14);
            break;
    }
    return false;
}

}  // namespace tv
