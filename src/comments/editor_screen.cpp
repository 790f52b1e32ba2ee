/*
 * Paints the comment editor's screen. draw_editor_frame writes the fixed labels and then the help
 * area and indicators; show_editor_file fills in the values beside those labels for one file, so
 * the frame has to be drawn first. The rows are fixed in both places and must be changed together.
 * The help area follows the help mode kept in comment_editor_state() and the function-key layout
 * in the settings.
 */
#include "comments/editor_screen.h"

#include <cstdio>
#include <cstring>

#include "catalog/catalog.h"
#include "comments/comment_editor.h"
#include "console/line_editor.h"
#include "console/macros.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/plain_text.h"
#include "platform/memory.h"

namespace tv {
namespace {

// The descriptions of F1 ... F10 by the action each key has after translation.
constexpr const char* kKeyText[10] = {
    " - copy comment",       " - copy category",           " - copy both",
    " - skip to next",       " - add comment and advance", " - delete comment",
    " - delete category",    " - change search direction", " - view file",
    " - return to main menu"};

// The action (1-10) of a pressed function key with the IBM layout on: the key
// translation of the keyboard, seen from the key pressed.
constexpr int kIbmAction[10] = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10};

// Writes one key with the action it has in the layout in force. With the IBM layout F2 looks up
// kIbmAction[1], which is 6, and shows " - delete comment"; otherwise F2 is action 2, " - copy
// category". A width of 0 writes the entry unpadded.
void write_key_entry(int pressed, int width) {
    int action = settings().ibm_function_keys ? kIbmAction[pressed - 1] : pressed;
    char entry[48];
    std::snprintf(entry, sizeof entry, "F%2d%s", pressed, kKeyText[action - 1]);
    if (width > 0)
        write_field(width, entry, kToScreen);
    else
        write_text(entry, kToScreen);
}

// Names and paths are shown byte for byte: a damaged one's control bytes are
// characters, not mark-up.
void write_file_name(const FileRecord& f) {
    write_plain(f.name);
    write_char('.', kToScreen);
    write_plain(f.ext);
}

}  // namespace

int text_field_width() {
    // Fields start at column 13, so 16 less than the width leaves three columns free at the right
    // edge.
    return screen_state().width - 16;
}

void draw_editor_frame(int direction) {
    select_role(kRoleNormal);
    clear_screen();
    goto_xy(31, 0);
    // The line feeds place the labels: copy buffer on row 5, current file on row 8, new comment on
    // row 11 and category on row 12, the rows show_editor_file writes to.
    write_text(
        "Add comments menu\n\nDisk id:             File name:\nSubdirectory:\n\nCopy buffer:\n\n\n"
        "Current file:\n\n\nNew comment:\n   category:",
        kToScreen);
    show_help_area(comment_editor_state().help_mode);
    show_insert_status();
    show_direction(direction);
}

void show_help_area(int help_mode) {
    // Put back at the end, so help can be toggled in the middle of editing without changing the
    // role of what is written next.
    int saved_role = screen_state().role;
    select_role(kRoleNormal);
    ScreenState& s = screen_state();
    // Stops one row short of the bottom line, which holds the direction indicator.
    clear_lines(kHelpRow, s.height - 2);
    if (help_mode == 1) {
        keyboard_macros(2);
    } else {
        goto_xy(0, kHelpRow + 1);
        for (int r = 0; r < 5; ++r) {
            bool ibm = settings().ibm_function_keys != 0;
            // The IBM layout counts across and the other one down: the second row shows F3 and F4,
            // or else F2 and F7.
            write_key_entry(ibm ? 2 * r + 1 : r + 1, 37);
            write_key_entry(ibm ? 2 * r + 2 : r + 6, 0);
            clear_to_eol();
            newline(kToScreen);
        }
        write_field(40, "ENTER  - comment/category toggle", kToScreen);
        write_text("INSERT  - insert/overtype toggle", kToScreen);
        clear_to_eol();
        newline(kToScreen);
        write_field(40, "Alt-F1 - toggle help", kToScreen);
        write_text("Ctrl-END - delete to end", kToScreen);
        clear_to_eol();
        newline(kToScreen);
        clear_to_eol();
    }
    select_role(saved_role);
}

void show_direction(int direction) {
    ScreenState& s = screen_state();
    goto_xy(s.width - 36, s.height - 1);
    select_role(kRoleStatus);
    write_text(direction > 0 ? " Searching  forward " : " Searching backward ", kToScreen);
    // Leaves the highlight role on, whatever was in force before; a caller that needs another role
    // must select it afterwards.
    select_role(kRoleHighlight);
}

void show_editor_file(uint32_t index, const EditorBuffers& b) {
    const int w = text_field_width();
    const FileRecord& f = file_at(index);
    const DiskRecord* disk = disk_of(f);
    goto_xy(9, 2);
    write_field(11, disk ? disk->name : "", kToScreen);
    goto_xy(34, 2);
    write_file_name(f);
    const FileRecord* container = container_of(index);
    // A member is followed by its container's name in brackets; if no container is found the name
    // stands alone.
    if (f.is_member() && container) {
        write_text("  [", kToScreen);
        write_file_name(*container);
        write_char(']', kToScreen);
    }
    clear_to_eol();
    goto_xy(15, 3);
    const char* path = container_path(index);
    write_plain(path ? path : "");
    clear_to_eol();
    goto_xy(kTextColumn, 5);
    write_field(w, b.copy_comment, kToScreen);
    goto_xy(kTextColumn, 6);
    write_field(w, b.copy_category, kToScreen);
    goto_xy(kTextColumn, 8);
    write_field(w, f.comment, kToScreen);
    goto_xy(kTextColumn, 9);
    write_field(w, f.category, kToScreen);
    goto_xy(20, 1);
    if (mem::free_bytes() < 4096) {
        char text[64];
        std::snprintf(text, sizeof text, "Warning, only %ld bytes of memory left",
                      static_cast<long>(mem::free_bytes()));
        write_text(text, kToScreen);
    }
    // Runs with or without the warning, so one shown for an earlier file is wiped once memory is
    // back.
    clear_to_eol();
    goto_xy(kTextColumn, kNewCommentRow);
    // After a redraw this brings back what was typed, since the buffers still hold it.
    write_field(w, b.new_comment, kToScreen);
    goto_xy(kTextColumn, kNewCategoryRow);
    write_field(w, b.new_category, kToScreen);
}

}  // namespace tv
