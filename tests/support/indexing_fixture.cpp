/*
 * Gives an indexing test a known starting state and turns what it produced into text that can be
 * compared. SetUp stores the terminal in term, which keys and transcript use, so neither works
 * before it. The record and subdirectory listings read the one catalogue that catalog() returns,
 * and load_catalog goes through load_database.
 */
#include "support/indexing_fixture.h"

#include "app/reset_state.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/drives.h"
#include "platform/file.h"

namespace tv::test {

void IndexingTest::SetUp() {
    term = &use_headless(kMethodDos);
    make_tables(400, 60, 20);
    program().year = 94;
    program().month = 5;
    program().day = 6;
    platform::map_drive('A', tree.root());
}

void IndexingTest::TearDown() {
    reset_all_state();
}

bool save_catalog(const std::string& path) {
    // The order matters: f is tested before it is used, and a failing close counts as a failed
    // save.
    auto f = platform::open_file(path, platform::OpenMode::Write);
    return f && write_catalog(*f) && f->close();
}

void load_catalog(const std::string& path) {
    load_database(path, false);
}

std::string strip_controls(const std::string& stream) {
    std::string out;
    for (size_t i = 0; i < stream.size(); ++i) {
        char c = stream[i];
        if (c == '\x1b') {
            // CSI: ESC [ parameters final byte; other escapes: ESC and one byte.
            if (i + 1 < stream.size() && stream[i + 1] == '[') {
                // The inner loop stops on the final byte and the outer ++i steps past it. In ESC
                // [1;31mA, i goes from 0 to 2, stops at the m at 6, and A at 7 is kept. An
                // unfinished sequence swallows the rest.
                i += 2;
                while (i < stream.size() && !(stream[i] >= '@' && stream[i] <= '~')) ++i;
            } else {
                ++i;
            }
            continue;
        }
        // A backspace is dropped without taking back the character before it. Line feeds stay.
        if (c == '\r' || c == '\b' || c == '\a') continue;
        out += c;
    }
    return out;
}

std::string IndexingTest::transcript() const {
    return strip_controls(term->stream());
}

int IndexingTest::count_of(std::string_view text) const {
    std::string t = transcript();
    int n = 0;
    // Searching on from at + 1 counts overlapping hits: "aa" occurs twice in "aaa".
    for (size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1)) ++n;
    return n;
}

std::vector<std::string> record_lines(uint32_t from) {
    std::vector<std::string> lines;
    Catalog& c = catalog();
    for (uint32_t i = from; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        std::string name = std::string(f.name) + (f.ext[0] ? "." : "") + f.ext;
        if (f.is_member()) {
            lines.push_back("  " + name);
            continue;
        }
        const char* path = subdir_path(f.parent);
        lines.push_back(name + " " + (path ? path : "?"));
    }
    return lines;
}

std::vector<std::string> subdir_lines() {
    std::vector<std::string> lines;
    Catalog& c = catalog();
    for (uint32_t i = 1; i < c.subdir_count; ++i)
        lines.push_back(c.subdir_paths[i] ? c.subdir_paths[i] : "(null)");
    return lines;
}

}  // namespace tv::test
