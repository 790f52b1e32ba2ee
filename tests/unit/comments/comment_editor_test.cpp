// The comment editor driven by keys on the headless terminal, checked against
// the records it leaves and the screen it shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "comments/comment_editor.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/memory.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::ConsoleTest;

// A key script: texts are typed a character at a time, key codes sent as they are.
struct Input {
    // Both constructors are implicit, so a script can mix string literals and key codes in one
    // brace list.
    Input(const char* t) : text(t) {}
    Input(uint16_t k) : code(k) {}
    std::string text;
    // Used only when text is empty. An empty string in a script would therefore be sent as key
    // code 0.
    uint16_t code = 0;
};

struct Texts {
    const char* comment;
    const char* category;
};

class CommentEditorTest : public ConsoleTest {
  protected:
    // Also called by hand between table cases, so it must build all that a case starts from: the
    // plain key layout, new tables and one disk.
    void SetUp() override {
        ConsoleTest::SetUp();
        settings().ibm_function_keys = 0;
        test::make_tables(50, 10, 5);
        disk = test::add_test_disk("FLOPPY");
    }
    // Files A.TXT, B.TXT, C.TXT (indices 0, 1, 2) with the given texts, all in the subset.
    void files(std::vector<Texts> texts) {
        Catalog& c = catalog();
        char name[2] = {'A', 0};
        for (const Texts& t : texts) {
            int i = test::add_test_file(disk, 0, name, "TXT", 10, dos_date(1993, 3, 3),
                                        dos_time(1, 2, 4), t.comment, t.category);
            // In auto mode the editor walks the subset, so a file has to be entered here to be
            // shown.
            c.subset[c.subset_count++] = static_cast<uint16_t>(i);
            ++name[0];
        }
        // Cleared last, so that the flag afterwards tells only what the editor did.
        c.changed = false;
    }
    // Queues the whole script before the editor starts, because addcom returns only when the
    // editor has ended. A script must therefore contain the keys that end it, and the check for
    // leftover keys catches an editor that stopped early.
    void run(std::vector<Input> script) {
        for (const Input& in : script) {
            if (in.text.empty())
                term->push_key(in.code);
            else
                term->type(in.text);
        }
        addcom(kCommentAuto);
        EXPECT_EQ(term->keys_left(), 0u);
    }
    // Turns null into a visible word, so that a missing text and an empty one compare as
    // different.
    static std::string text_of(const char* p) { return p ? p : "(null)"; }
    int disk = 0;
};

struct EditorCase {
    const char* name;
    std::vector<Texts> before;
    std::vector<Input> keys;
    std::vector<Texts> after;
    bool changed;
    bool end_message;  // ended by "No more files match specification"
    // Last and defaulted, so rows for the plain layout can leave it out.
    bool ibm = false;
};

// A row ending with Enter runs off the list and answers the end message; one with F10 near its end
// leaves before that. F4 and F10 ask before they drop unsaved text, so such rows carry an N or a
// Y.
TEST_F(CommentEditorTest, KeySequencesLeaveTheRecordsAsExpected) {
    using namespace key;
    // F5 stores and moves on in the current direction. In the F8 row, F4 reaches the second file,
    // F8 turns round, F4 returns to the first, and once x is stored the walk leaves the list at
    // its front. In the Ctrl-R row, c goes to the comment and k to the category; Ctrl-R returns to
    // the comment for 2 and Enter to the category for 3, which makes c2 and k3.
    const EditorCase cases[] = {
        {"F5 on each of three files stores the typed texts",
         {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
         {"one", kF5, "two", kF5, "three", kF5, kEnter},
         {{"one", nullptr}, {"two", nullptr}, {"three", nullptr}},
         true,
         true},
        {"F5 with both fields empty stores nothing",
         {{"keep", nullptr}},
         {kF5, kEnter},
         {{"keep", nullptr}},
         false,
         true},
        {"trailing blanks are removed before storing",
         {{nullptr, nullptr}},
         {"word   ", kF5, kEnter},
         {{"word", nullptr}},
         true,
         true},
        {"F2 after a stored category copies it to the next file",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {kEnter, "Utility", kF5, kF2, kF5, kEnter},
         {{nullptr, "Utility"}, {nullptr, "Utility"}},
         true,
         true},
        {"F1 takes the file's own comment before the copy buffer",
         {{nullptr, nullptr}, {"own", nullptr}},
         {"first", kF5, kF1, "+", kF5, kEnter},
         {{"first", nullptr}, {"own+", nullptr}},
         true,
         true},
        {"F3 copies both from the copy buffer",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {"c1", kEnter, "k1", kF5, kF3, kF5, kEnter},
         {{"c1", "k1"}, {"c1", "k1"}},
         true,
         true},
        {"F8 then F4 goes back to the previous file",
         {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
         {kF4, kF8, kF4, "x", kF5, kEnter},
         {{"x", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
         true,
         true},
        {"F4 backwards from the first file ends the editor",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {kF8, kF4, kEnter},
         {{nullptr, nullptr}, {nullptr, nullptr}},
         false,
         true},
        {"F4 with typed text asks; No stays on the file",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {"abc", kF4, 'N', kF5, kF10},
         {{"abc", nullptr}, {nullptr, nullptr}},
         true,
         false},
        {"F4 with typed text asks; Yes discards it",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {"abc", kF4, 'Y', kF10},
         {{nullptr, nullptr}, {nullptr, nullptr}},
         false,
         false},
        {"F6 on a file without comment changes nothing",
         {{nullptr, "cat"}},
         {kF6, kF10},
         {{nullptr, "cat"}},
         false,
         false},
        {"F6 and F7 delete the file's texts",
         {{"old", "cat"}},
         {kF6, kF7, kF10},
         {{nullptr, nullptr}},
         true,
         false},
        {"Alt+S appends a comma, a blank and the macro",
         {{nullptr, nullptr}},
         {kEnter, "Utility", alt('S'), kF5, kEnter},
         {{nullptr, "Utility, GAMES"}},
         true,
         true},
        {"Alt+S into an empty category takes the macro alone",
         {{nullptr, nullptr}},
         {alt('S'), kF5, kEnter},
         {{nullptr, "GAMES"}},
         true,
         true},
        {"Enter toggles the fields; Ctrl-R keeps the texts and returns to the comment",
         {{nullptr, nullptr}},
         {"c", kEnter, "k", ctrl('R'), "2", kEnter, "3", kF5, kEnter},
         {{"c2", "k3"}},
         true,
         true},
        {"Esc in a field only beeps",
         {{nullptr, nullptr}},
         {"a", kEsc, "b", kF5, kEnter},
         {{"ab", nullptr}},
         true,
         true},
        {"IBM layout: F2 deletes the comment",
         {{"old", nullptr}},
         {kF2, kF10},
         {{nullptr, nullptr}},
         true,
         false,
         true},
        {"IBM layout: F9 stores and advances, F3 copies the category",
         {{nullptr, nullptr}, {nullptr, nullptr}},
         {kEnter, "k", kF9, kF3, kF9, kEnter},
         {{nullptr, "k"}, {nullptr, "k"}},
         true,
         true,
         true},
        {"without it: F2 copies the category, F10 then asks to discard",
         {{"old", "cat"}},
         {kF2, kF10, 'Y'},
         {{"old", "cat"}},
         false,
         false},
    };
    for (const EditorCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // GoogleTest runs SetUp only once for the whole test. Without this call a case would add
        // its files behind those of the case before, and file_at(0) would read an old record.
        SetUp();
        // Macros are indexed by letter from A, so Alt+S reads slot 18.
        std::strcpy(settings().macros['S' - 'A'], "GAMES");
        settings().ibm_function_keys = tc.ibm ? 1 : 0;
        files(tc.before);
        run(tc.keys);
        for (size_t i = 0; i < tc.after.size(); ++i) {
            EXPECT_EQ(text_of(file_at(static_cast<uint16_t>(i)).comment),
                      text_of(tc.after[i].comment))
                << "file " << i;
            EXPECT_EQ(text_of(file_at(static_cast<uint16_t>(i)).category),
                      text_of(tc.after[i].category))
                << "file " << i;
        }
        EXPECT_EQ(catalog().changed, tc.changed);
        // The message stays on the screen after the editor returns, which lets the two ways of
        // leaving be told apart.
        EXPECT_EQ(screen_has("No more files match specification"), tc.end_message);
    }
}

// Texts longer than the editor's buffers (kept from a time when the limits were
// higher) are cut at the buffer's capacity when copied.
TEST_F(CommentEditorTest, CopiesAreCutAtTheBufferCapacity) {
    settings().max_comment_length = 10;
    std::string long_category(100, 'k');
    files({{"comments far longer than ten", long_category.c_str()}});
    // With nothing copied before, F3 takes the file's own texts into the fields, and F5 writes
    // them back. The comment is cut at the 10 characters set above; the category limit is 64, so
    // 36 of the 100 letters go.
    run({key::kF3, key::kF5, key::kEnter});
    EXPECT_EQ(text_of(file_at(0).comment), "comments f");
    EXPECT_EQ(text_of(file_at(0).category), std::string(64, 'k'));
}

TEST_F(CommentEditorTest, OutOfMemoryWhileStoringKeepsTheOldText) {
    files({{"old", nullptr}, {nullptr, nullptr}});
    // Room for the four buffers and nothing more.
    const int64_t buffers = 2 * (settings().max_comment_length + 1) + 2 * 65;
    mem::set_budget(mem::used_bytes() + buffers);
    // The editor opens, but the copy of the typed text needs 4 bytes that are not there. It ends
    // at this first failed store and does not go on to the second file.
    run({"new", key::kF5, key::kEnter});
    mem::set_budget(mem::default_budget());
    EXPECT_EQ(text_of(file_at(0).comment), "old");
    // Less than 4096 bytes left: the warning above the file's details.
    EXPECT_EQ(row(1).substr(0, 34), std::string(20, ' ') + "Warning, only ");
    EXPECT_TRUE(row(1).ends_with(" bytes of memory left")) << row(1);
    EXPECT_TRUE(screen_has("Out of memory in addcom"));
    EXPECT_FALSE(screen_has("No more files match specification"));
}

TEST_F(CommentEditorTest, TheScreenShowsTheFileAndTheHelpOfEitherLayout) {
    int docs = test::add_test_subdir(disk, "\\DOCS");
    // The member's parent is the archive, and the archive's parent is the subdirectory: the screen
    // has to follow both steps to show [PROG.ARJ] and \DOCS.
    int arj = test::add_test_file(disk, docs, "PROG", "ARJ");
    int member = test::add_test_file(disk, arj, "README", "TXT", 5, dos_date(1993, 1, 1),
                                     dos_time(0, 0, 0), "inside", nullptr, true);
    catalog().subset[catalog().subset_count++] = static_cast<uint16_t>(member);
    struct HelpCase {
        bool ibm;
        const char* row15;
        const char* row19;
    };
    const HelpCase cases[] = {
        {false, "F 1 - copy comment                   F 6 - delete comment",
         "F 5 - add comment and advance        F10 - return to main menu"},
        {true, "F 1 - copy comment                   F 2 - delete comment",
         "F 9 - add comment and advance        F10 - return to main menu"},
    };
    for (const HelpCase& tc : cases) {
        SCOPED_TRACE(tc.ibm ? "IBM layout" : "plain layout");
        settings().ibm_function_keys = tc.ibm ? 1 : 0;
        term->push_keys({key::kAltF1});
        term->push_key(key::kF10);
        // The screen before Alt-F1 is read from the first frame the editor presents.
        addcom(kCommentAuto);
        // Centred on 80 columns: (80 - 17) / 2 gives 31 blanks.
        EXPECT_EQ(row(0), std::string(31, ' ') + "Add comments menu");
        EXPECT_EQ(row(1), "");  // memory enough: no warning
        EXPECT_EQ(row(2), "Disk id: FLOPPY      File name:   README.TXT  [PROG.ARJ]");
        EXPECT_EQ(row(3), "Subdirectory:  \\DOCS");
        EXPECT_EQ(row(8).substr(13), "inside");
        // After Alt-F1 the macro table stands where the keys were.
        EXPECT_EQ(row(14).substr(0, 4), " A: ");
        EXPECT_NE(row(24).find(" Searching  forward "), std::string::npos);
        // Toggling back shows the function keys.
        comment_editor_state().help_mode = 1;
        // Shift-F1 toggles as well. The mode outlives addcom, so ending at 0 also gives the next
        // case the start its Alt-F1 expects.
        term->push_keys({key::kShiftF1, key::kF10});
        addcom(kCommentAuto);
        EXPECT_EQ(comment_editor_state().help_mode, 0);
        EXPECT_EQ(row(15), tc.row15);
        EXPECT_EQ(row(19), tc.row19);
        EXPECT_EQ(row(20),
                  "ENTER  - comment/category toggle        INSERT  - insert/overtype toggle");
        EXPECT_EQ(row(21), "Alt-F1 - toggle help                    Ctrl-END - delete to end");
    }
}

// Records of a damaged database that point outside the tables are shown with
// what can be found; slots beyond the file table are passed over.
TEST_F(CommentEditorTest, RecordsPointingOutsideTheTablesAreHandled) {
    Catalog& c = catalog();
    int member = test::add_test_file(disk, 0, "LOST", "TXT", 1, dos_date(1990, 1, 1),
                                     dos_time(0, 0, 0), nullptr, nullptr, true);
    // Index 45 fits the table of 50 but lies beyond the records added.
    file_at(static_cast<uint16_t>(member)).parent = 45;          // no such archive
    int stray = test::add_test_file(disk, 9, "ST\fRAY", "TXT");  // a form feed is no mark-up here
    file_at(static_cast<uint16_t>(stray)).disk = 77;             // no such disk
    c.subset[c.subset_count++] = 40;                             // beyond the file table
    c.subset[c.subset_count++] = static_cast<uint16_t>(member);
    c.subset[c.subset_count++] = static_cast<uint16_t>(stray);
    // Slot 40 is passed over, so F9 meets the member, whose archive cannot be found; Enter answers
    // the refusal and F4 moves on to the stray record. There x is typed, F5 stores it and the last
    // Enter answers the end message.
    term->push_keys({key::kF9, key::kEnter, key::kF4});
    term->type("x");
    term->push_keys({key::kF5, key::kEnter});
    addcom(kCommentAuto);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(text_of(file_at(static_cast<uint16_t>(member)).comment), "(null)");
    // The Enter went to the member's refusal: the x went into the comment field.
    EXPECT_EQ(text_of(file_at(static_cast<uint16_t>(stray)).comment), "x");
    EXPECT_TRUE(screen_has("No more files match specification"));
    EXPECT_NE(row(2).find("ST\fRAY.TXT"), std::string::npos) << row(2);
}

TEST_F(CommentEditorTest, MenuModeSelectsAndSortsFirst) {
    files({{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}});
    // Undoes what files() entered, so the walk can only come from the menu's selection.
    catalog().subset_count = 0;
    // Options 4: names from B on; sort descending by name: C first, then B.
    term->type("4\rB\r-1\r");
    // The first file shown is record 2, so c lands there and b on record 1; A.TXT is outside the
    // selection and keeps null.
    term->type("c");
    term->push_key(key::kF5);
    term->type("b");
    term->push_key(key::kF5);
    term->push_key(key::kEnter);
    addcom(kCommentFromMenu);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(text_of(file_at(0).comment), "(null)");
    EXPECT_EQ(text_of(file_at(1).comment), "b");
    EXPECT_EQ(text_of(file_at(2).comment), "c");
}

TEST_F(CommentEditorTest, NoDisksNoEditor) {
    // New tables drop the disk that SetUp added.
    test::make_tables(50, 10, 5);
    term->push_key(key::kEnter);
    addcom(kCommentFromMenu);
    EXPECT_TRUE(screen_has("No disks in database"));
}

}  // namespace
}  // namespace tv
