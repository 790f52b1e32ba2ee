/*
 * Shows directories and files as a paged grid, lets the keys move a bar over it, and copies the
 * chosen file's name into the caller's buffer. selwin owns one Window and runs the key loop: the
 * position (first, col, row) gives an index into the directories followed by the files. Choosing a
 * directory rewrites the search patterns, reads both lists again and redraws; choosing a file or
 * pressing Esc leaves the loop. The lists come from the installed lister, which has to be set
 * beforehand for anything to appear.
 */
#include "console/file_window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "platform/host.h"

namespace tv {
namespace {

constexpr int kColumnWidth = 15;
constexpr int kBarWidth = 12;

NameLister name_lister = nullptr;

std::vector<std::string> list_names(const std::string& search_spec, bool directories) {
    return name_lister ? name_lister(search_spec, directories) : std::vector<std::string>{};
}

// Directories and files are numbered as one list, directories first, and fill the page column by
// column. With 5 columns of 23 rows a page holds 115 entries, so first 115, col 1, row 2 is entry
// 115 + 23 + 2 = 140. first stays a multiple of page().
struct Window {
    std::string pattern;   // directory and name pattern: C:\WORK\*.CNF
    std::string dir_spec;  // the same directory with *.*
    std::vector<std::string> dirs, files;
    int columns = 5, rows = 23;
    int first = 0;  // index of the first entry shown
    int col = 0, row = 0;

    int total() const { return static_cast<int>(dirs.size() + files.size()); }
    int page() const { return columns * rows; }
    int index() const { return first + col * rows + row; }
    // Entries on the page shown.
    int on_page() const { return std::min(page(), total() - first); }
    std::string label(int i) const {
        if (i < static_cast<int>(dirs.size())) return "[" + dirs[static_cast<size_t>(i)] + "]";
        return files[static_cast<size_t>(i) - dirs.size()];
    }
};

void draw(Window& w) {
    clear_screen();
    for (int i = 0; i < w.on_page(); ++i) {
        goto_xy((i / w.rows) * kColumnWidth, i % w.rows);
        write_text(w.label(w.first + i).c_str(), kToScreen);
    }
    goto_xy(0, screen_state().height - 2);
    write_strings(true, {"Files matching ", w.pattern.c_str(),
                         "\nSpace/enter - select, arrows or PgUp/PgDn - move cursor"});
}

void show_cursor(const Window& w, bool on) {
    goto_xy(w.col * kColumnWidth, w.row);
    if (on)
        paint_bar(kBarWidth);
    else
        paint_normal(kBarWidth);
}

// The last occupied row of a column and the last occupied column of a row, on the
// page shown.
int last_row(const Window& w, int col) {
    // With 30 entries in 23 rows, column 1 ends at 30 - 1 - 23 = row 6. An empty page would give
    // -1, which the clamp makes 0.
    return std::clamp(w.on_page() - 1 - col * w.rows, 0, w.rows - 1);
}
int last_col(const Window& w, int row) {
    int n = w.on_page();
    int col = (n - 1) / w.rows;
    // The last column may be short: 30 entries in 23 rows reach column 1, but row 10 would be
    // entry 33 there, so column 0 is its last.
    if (col * w.rows + row >= n) --col;
    return std::max(col, 0);
}

void place_at(Window& w, int i) {
    w.first = (i / w.page()) * w.page();
    w.col = (i - w.first) / w.rows;
    w.row = (i - w.first) % w.rows;
}

char separator_of(const std::string& path) {
    return path.find('/') != std::string::npos ? '/' : '\\';
}

// Moves the window into a directory (or up for "..").
void enter_directory(Window& w, const std::string& dir) {
    // A colon counts as a separator too, so C:*.CNF splits into C: and *.CNF.
    size_t cut = w.pattern.find_last_of("\\/:");
    std::string path = cut == std::string::npos ? "" : w.pattern.substr(0, cut + 1);
    std::string name_pattern = w.pattern.substr(cut == std::string::npos ? 0 : cut + 1);
    if (dir != "..") {
        path += dir + separator_of(path.empty() ? std::string("/") : path);
    } else {
        NameParts parts = split_path(path);
        if (parts.dir.empty()) {
            // A relative path: start from the current directory of that drive.
            std::string cwd = platform::current_dir().value_or("/");
            path = parts.drive + cwd;
        }
        NameParts now = split_path(path);
        std::string d = now.dir;
        if (d.size() > 1) {
            d.pop_back();
            size_t prev = d.find_last_of("\\/");
            d = prev == std::string::npos ? "" : d.substr(0, prev + 1);
        }
        path = now.drive + d;
    }
    w.pattern = path + name_pattern;
    w.dir_spec = make_name("*.*", w.pattern, "");
}

bool read_lists(Window& w) {
    w.dirs = list_names(w.dir_spec, true);
    w.files = list_names(w.pattern, false);
    w.first = w.col = w.row = 0;
    // The cursor starts on the first file, past the directories; without files it stays on entry
    // 0.
    if (!w.files.empty()) place_at(w, static_cast<int>(w.dirs.size()));
    return true;
}

}  // namespace

void set_name_lister(NameLister lister) {
    name_lister = lister;
}

// name needs room for capacity + 1 bytes, as the terminator goes to name[capacity].
void selwin(char* name, size_t capacity) {
    ScreenState& s = screen_state();
    Window w;
    w.pattern = make_name("*", name, "");
    w.dir_spec = make_name("*.*", w.pattern, "");
    w.columns = std::max(s.width / kColumnWidth, 1);
    // Two lines are left for the footer that draw() writes: an 80 x 24 screen gets 5 columns of 22
    // rows.
    w.rows = std::max(s.height - 2, 1);
    read_lists(w);
    draw(w);
    while (true) {
        show_cursor(w, true);
        goto_xy(w.col * kColumnWidth, w.row);
        uint16_t k = read_key();
        // The bar has to go before the key is handled, while col and row still point at it.
        show_cursor(w, false);
        int n = w.on_page();
        switch (k) {
            case key::kEnter:
            case key::kSpace: {
                if (w.total() == 0) {
                    beep();
                    break;
                }
                int i = w.index();
                clear_screen();
                if (i >= static_cast<int>(w.dirs.size())) {
                    std::string chosen =
                        make_name(w.files[static_cast<size_t>(i) - w.dirs.size()], w.dir_spec, "");
                    std::strncpy(name, chosen.c_str(), capacity);
                    name[capacity] = '\0';
                    return;
                }
                // The reference into dirs holds here because enter_directory changes only the
                // patterns; read_lists then replaces the list.
                enter_directory(w, w.dirs[static_cast<size_t>(i)]);
                read_lists(w);
                draw(w);
                break;
            }
            case key::kEsc:
                clear_screen();
                prompt_state().command_aborted = true;
                return;
            case key::kHome:
                w.col = w.row = 0;
                break;
            case key::kUp:
                w.row = w.row > 0 ? w.row - 1 : last_row(w, w.col);
                break;
            case key::kDown:
                ++w.row;
                // Down wraps to the top at the end of the column, also where the last column is
                // short.
                if (w.row >= w.rows || w.col * w.rows + w.row >= n) w.row = 0;
                break;
            case key::kLeft:
                w.col = w.col > 0 ? w.col - 1 : last_col(w, w.row);
                break;
            case key::kRight:
                ++w.col;
                if (w.col >= w.columns || w.col * w.rows + w.row >= n) w.col = 0;
                break;
            case key::kEnd:
                w.row = last_row(w, w.col);
                break;
            case key::kCtrlLeft:
                w.col = 0;
                break;
            case key::kCtrlRight:
                w.col = last_col(w, w.row);
                break;
            case key::kCtrlEnd:
                if (n > 0) place_at(w, w.first + n - 1);
                break;
            case key::kPgUp:
                w.col = w.row = 0;
                if (w.first > 0) {
                    w.first -= w.page();
                    draw(w);
                }
                break;
            case key::kPgDn:
                if (w.first + w.page() < w.total()) {
                    w.first += w.page();
                    w.col = w.row = 0;
                    draw(w);
                } else if (n > 0) {
                    place_at(w, w.first + n - 1);
                }
                break;
            default:
                beep();
        }
    }
}

int edit_file_name(char* name, bool allow_window) {
    // Host file names are case-sensitive: a name is kept as typed (an existing file
    // is still found whatever the case).
    int flags = kEditMacros | kEditBeepStrange | (allow_window ? kEditTabReturns : 0);
    uint16_t k = edit_line(static_cast<int>(kNameCapacity), 60, -1, -1, name, flags);
    // Tab gets here only with kEditTabReturns set; otherwise the editor beeps at it. The return
    // value stays Tab after the window, so Esc in it shows only in command_aborted.
    if (k == key::kTab) selwin(name, kNameCapacity);
    return k;
}

}  // namespace tv
