// The importer's dialogue: the file, the first lines under a column ruler, the
// layout questions, and one pass after another.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "catalog/catalog.h"
#include "comments/comment_import.h"
#include "comments/import_layout.h"
#include "comments/import_pass.h"
#include "comments/name_index.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/plain_text.h"
#include "indexing/walk/clean_name.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Without the terminator; "Can't open " and 60 characters also fit the 96 bytes of the message
// below.
constexpr int kNameCapacity = 60;
constexpr int kPreviewLines = 15;

// Up to 15 lines of the file (a line as wide as the screen counts twice), then
// a ruler whose digits mark columns 10, 20, 30 ...; the file is rewound.
void show_beginning(platform::TextInput& in, bool strip) {
    write_prompt("Beginning lines of comment file (and ruler):");
    newline(kToScreen);
    char line[kImportLine];
    const int width = screen_state().width;
    size_t longest = 0;
    for (int shown = 0; shown < kPreviewLines && read_import_line(line, sizeof line, in, strip);) {
        clean_name(line);
        write_plain(line);
        newline(kToScreen);
        size_t n = std::strlen(line);
        longest = std::max(longest, n);
        // On an 80-column screen a line of 80 characters or more takes two of the 15, since it
        // fills its row and moves the cursor on.
        shown += static_cast<int>(n) >= width ? 2 : 1;
    }
    // Only full tens are drawn: a longest line of 34 gives three groups, ending in 1, 2 and 3.
    // Column 100 shows 0.
    for (size_t group = 1; group <= longest / 10; ++group) {
        char digit[2] = {static_cast<char>('0' + group % 10), 0};
        write_text("....+....", kToScreen);
        write_text(digit, kToScreen);
    }
    newline(kToScreen);
    // The pass that follows reads from the same input, so it would miss the previewed lines
    // without this.
    in.rewind();
}

void show_count(uint32_t n, const char* text) {
    char number[16];
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(n));
    write_prompt(number);
    write_prompt(text);
}

// One pass: false when the importer is to end.
bool run_pass(char* name_buffer, NameIndex& index) {
    // Asks again until a file opens; an empty name or an aborted command is the way out, and it
    // ends the importer as a whole.
    std::unique_ptr<platform::File> file;
    while (!file) {
        write_prompt("\nEnter/edit name of file containing comments:\n");
        name_buffer[0] = '\0';
        // A host file name keeps the case it is typed in, as at every file prompt.
        edit_line(kNameCapacity, kNameCapacity, -1, -1, name_buffer,
                  kEditMacros | kEditBeepStrange);
        if (command_aborted() || !name_buffer[0]) return false;
        file = platform::open_file(name_buffer, platform::OpenMode::Read);
        if (!file) {
            char text[96];
            std::snprintf(text, sizeof text, "Can't open %s", name_buffer);
            show_message(text, kMsgNoBeep);
        }
    }
    platform::TextInput in(*file);
    ImportLayout layout;
    write_prompt("Strip high-bits from file? (Y/N): ");
    layout.strip = ask_yes_no(1) == 1;
    show_beginning(in, layout.strip);
    bool asked = ask_import_layout(layout);
    if (asked) {
        // The index is built once, by the first pass that gets through the layout questions, and
        // later passes use it again. A failed build leaves built() false.
        if (!index.built() && !index.build()) {
            show_message("Out of memory in tvimport", kMsgNoBeep);
            asked = false;
        }
    }
    if (asked) {
        write_prompt("\nProcessing...");
        ImportCounts counts;
        // False here means that memory ran out, so the counts are not shown and no further pass is
        // offered.
        asked = import_pass(in, layout, index, counts);
        if (asked) {
            write_prompt("\n\n");
            show_count(counts.lines, " input lines\n");
            show_count(counts.with_text, " appeared to have a filename and comment\n");
            show_count(counts.comments, " comments added to database\n");
            show_count(counts.categories, " categories added to database\n");
        }
    }
    // Reached on every path once the layout questions were put, also when they were abandoned or
    // the index could not be built, so the category text is released exactly once per pass.
    mem::release(layout.common_category);
    file->close();
    if (!asked) return false;
    write_prompt("\nDo you want to make another pass? (Y/N): ");
    return ask_yes_no(0) == 1;
}

}  // namespace

// Owns what outlasts a single pass: the name buffer and the index. An empty catalogue is turned
// away first, before anything is allocated or the screen is cleared.
void tvimport() {
    if (catalog().file_count == 0) {
        show_message("No files in database", 0);
        return;
    }
    char* name_buffer = static_cast<char*>(mem::alloc(kNameCapacity + 1));
    if (!name_buffer) {
        show_message("Out of memory in tvimport", kMsgNoBeep);
        return;
    }
    clear_screen();
    NameIndex index;
    // The body is empty because run_pass does the work and its result decides whether to go round
    // again.
    while (run_pass(name_buffer, index)) {
    }
    mem::release(name_buffer);
}

}  // namespace tv
