// The comment editor's walk through the SubsetList and its keys.
#include <cstring>
#include <utility>

#include "catalog/catalog.h"
#include "comments/comment_editor.h"
#include "comments/editor_buffers.h"
#include "comments/editor_screen.h"
#include "comments/file_viewer.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/selection/selection.h"
#include "output/selection/selection_criteria.h"
#include "output/sorting/sorting.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

// The frame and the help key share this one state: draw_editor_frame reads the help mode through
// comment_editor_state().
CommentEditorState editor_state;

constexpr const char* kOutOfMemory = "Out of memory in addcom";

enum class Step { Stay, Move, End };

// run picks the file, show_and_edit puts it on screen and feeds keys to handle, and the Step
// handed back says whether run repeats this position, moves by direction_ or stops. b_ is
// borrowed: its buffers must be allocated before run and outlive the editor.
class CommentEditor {
  public:
    explicit CommentEditor(EditorBuffers& b) : b_(b) {}
    // Runs until the list is left (true) or the editor is ended early (false).
    bool run();

  private:
    Step show_and_edit(uint32_t index);
    Step handle(uint16_t key, uint32_t index);
    bool discard_typed_text();
    bool store(FileRecord& f);
    void append_macro(int letter);
    char* field() { return category_ ? b_.new_category : b_.new_comment; }

    EditorBuffers& b_;
    int position_ = 0;
    int direction_ = 1;
    bool category_ = false;  // the category field is current
    bool redraw_ = true;
};

bool CommentEditor::run() {
    Catalog& c = catalog();
    // position_ is signed so that a backward walk can fall to -1 and end the loop; cmp_less
    // compares it with the count by value, whatever the signs of the types.
    while (position_ >= 0 && std::cmp_less(position_, c.subset_count)) {
        uint32_t index = subset_index(c.subset[position_]);
        if (index >= c.file_count) {  // a slot an analysis dropped, or damage
            // Stepping the way the walk is going passes a run of such slots in either direction.
            position_ += direction_;
            continue;
        }
        switch (show_and_edit(index)) {
            case Step::Move:
                position_ += direction_;
                break;
            case Step::End:
                return false;
            // The same file again: show_and_edit hands back Stay only when redraw_ is set.
            case Step::Stay:
                break;
        }
    }
    return true;
}

Step CommentEditor::show_and_edit(uint32_t index) {
    if (redraw_) {
        draw_editor_frame(direction_);
        redraw_ = false;
    } else {
        // Drops the texts typed for the previous file. On a redraw they are kept, so Ctrl-R or a
        // refused discard loses nothing.
        b_.clear_new();
    }
    select_role(kRoleHighlight);
    show_editor_file(index, b_);
    category_ = false;
    while (true) {
        int capacity = category_ ? kCategoryCapacity : b_.comment_capacity;
        uint16_t key = edit_line(capacity, text_field_width(), kTextColumn,
                                 category_ ? kNewCategoryRow : kNewCommentRow, field(),
                                 kEditBeepStrange | kEditReturnScan | kEditStartAtEnd);
        Step step = handle(key, index);
        // Stay normally goes round for the next key; with redraw_ set it goes up to run, which
        // calls back in to repaint the same file.
        if (step != Step::Stay || redraw_) return step;
    }
}

Step CommentEditor::handle(uint16_t key, uint32_t index) {
    FileRecord& f = file_at(index);
    const int w = text_field_width();
    switch (key) {
        case key::kEnter:
            category_ = !category_;
            return Step::Stay;
        case key::ctrl('R'):
            redraw_ = true;
            return Step::Stay;
        case key::kShiftF1:
        case key::kAltF1:
            editor_state.help_mode = 1 - editor_state.help_mode;
            show_help_area(editor_state.help_mode);
            show_insert_status();
            show_direction(direction_);
            return Step::Stay;
        case key::kF1:
        case key::kF3:
            // The file's own comment wins over the copy buffer's. F1 stops after this part, F2
            // enters at the category below, and F3 falls through to do both.
            copy_cut(b_.new_comment, static_cast<size_t>(b_.comment_capacity),
                     f.comment ? f.comment : b_.copy_comment);
            category_ = false;
            if (key == key::kF1) return Step::Stay;
            [[fallthrough]];
        case key::kF2:
            copy_cut(b_.new_category, kCategoryCapacity,
                     f.category ? f.category : b_.copy_category);
            category_ = key == key::kF2;
            // F3 leaves the comment field current, so edit_line is given that one next and the
            // category has to be painted here.
            if (key == key::kF3) {
                goto_xy(kTextColumn, kNewCategoryRow);
                write_field(w, b_.new_category, kToScreen);
            }
            return Step::Stay;
        case key::kF4:
            // Set before the question because the answer may be no: the repaint then removes the
            // message and shows the typed texts again.
            redraw_ = true;
            if (!discard_typed_text()) return Step::Stay;
            // The pending redraw skips clear_new in show_and_edit; without this call the discarded
            // texts would turn up on the next file.
            b_.clear_new();
            return Step::Move;
        case key::kF5:
            return store(f) ? Step::Move : Step::End;
        case key::kF6:
        case key::kF7: {
            char*& text = key == key::kF6 ? f.comment : f.category;
            if (!text) return Step::Stay;
            mem::release(text);
            // Null marks a record without a text; a stale pointer here would be displayed or
            // released again later.
            text = nullptr;
            // Rows 8 and 9 are where show_editor_file writes the file's comment and category.
            goto_xy(kTextColumn, key == key::kF6 ? 8 : 9);
            write_text("\t(deleted)\f", kToScreen);
            clear_to_eol();
            catalog().changed = true;
            return Step::Stay;
        }
        case key::kF8:
            direction_ = -direction_;
            show_direction(direction_);
            return Step::Stay;
        case key::kF9: {
            view_file(index);
            // The viewer's pages cover the lower screen, so the help area, the bottom line and
            // both indicators are put back afterwards.
            show_help_area(editor_state.help_mode);
            ScreenState& s = screen_state();
            clear_lines(s.height - 1, s.height - 1);
            show_direction(direction_);
            show_insert_status();
            return Step::Stay;
        }
        case key::kF10:
            redraw_ = true;
            return discard_typed_text() ? Step::End : Step::Stay;
        default:
            if (int letter = alt_letter(key); letter >= 0) {
                append_macro(letter);
                return Step::Stay;
            }
            beep();
            return Step::Stay;
    }
}

bool CommentEditor::discard_typed_text() {
    if (!b_.typed()) return true;
    show_message("Discard text entered in new comment/category fields? ",
                 kMsgBottomLine | kMsgNoBeep | kMsgNoWait);
    return ask_yes_no(-1) == 1;
}

// Each non-empty field replaces the file's text; the copy is made before the old
// text is released, so the file keeps its text when memory runs out.
bool CommentEditor::store(FileRecord& f) {
    struct Field {
        char* typed;
        char*& record;
        char* copy_buffer;
    };
    Field fields[2] = {{b_.new_comment, f.comment, b_.copy_comment},
                       {b_.new_category, f.category, b_.copy_category}};
    for (Field& field : fields) {
        trim_blanks(field.typed);
        // A field left blank after trimming keeps the record's text; removing one is done with F6
        // and F7.
        if (!field.typed[0]) continue;
        if (!replace_text(field.record, field.typed)) {
            show_message(kOutOfMemory, kMsgBottomLine);
            return false;
        }
        // Reached only once the record has its text, so a failed store leaves this copy buffer as
        // it was. Both buffers of a pair are allocated at the same size.
        std::strcpy(field.copy_buffer, field.typed);
        catalog().changed = true;
    }
    return true;
}

// Adds the macro to the new category, cut at 64 characters. From 10 characters the separator makes
// n 12 and leaves room for 52. From 62 the separator fills the field and room is 0; from 63 no
// separator is added and one macro character fits.
void CommentEditor::append_macro(int letter) {
    char* category = b_.new_category;
    size_t n = std::strlen(category);
    if (n > 0 && n < kCategoryCapacity - 1) {
        std::strcpy(category + n, ", ");
        n += 2;
    }
    const char* macro = settings().macros[letter];
    size_t room = kCategoryCapacity - n;
    std::strncpy(category + n, macro, room);
    // strncpy writes no NUL when the macro fills the room; the buffer has 65 bytes, so index 64 is
    // its last.
    category[kCategoryCapacity] = '\0';
    category_ = true;
}

}  // namespace

CommentEditorState& comment_editor_state() {
    return editor_state;
}

void reset_comment_editor() {
    editor_state = CommentEditorState{};
}

bool auto_comment_editor() {
    addcom(kCommentAuto);
    return true;
}

void addcom(int mode) {
    Catalog& c = catalog();
    if (c.disk_count == 0) {
        show_message("No disks in database", 0);
        return;
    }
    SelectionCriteria& criteria = selection_criteria();
    criteria.backup_mode = false;
    criteria.exclude_id_entries = false;
    // Just the menu form asks, and a nonzero result from either prompt leaves before anything is
    // allocated. The auto form walks the subset as it finds it.
    if (mode == kCommentFromMenu && (select_files(0) != 0 || prompt_sort_keys(0) != 0)) return;
    EditorBuffers buffers;
    if (!buffers.allocate(settings().max_comment_length)) {
        show_message(kOutOfMemory, kMsgBottomLine);
        return;
    }
    CommentEditor editor(buffers);
    // False means F10 or a failed store, and the latter has already shown its own message.
    if (editor.run())
        show_message("No more files match specification", kMsgBottomLine | kMsgNoBeep);
    buffers.release();
    select_role(kRoleNormal);
}

}  // namespace tv
