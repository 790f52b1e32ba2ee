// The indexing tests' world: a headless console in the "DOS" writing method (so
// that everything written can be read back), small catalogue tables, and drive A
// mapped to a temporary directory tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "platform/terminal/headless_terminal.h"
#include "support/hostfs_temp_tree.h"

namespace tv::test {

class IndexingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Scripted keys: each byte one key ('\r' is Enter).
    void keys(std::string_view typed) { term->type(typed); }
    // The text written to the screen so far, control sequences left out.
    std::string transcript() const;
    // How often a text was written.
    int count_of(std::string_view text) const;

    platform::HeadlessTerminal* term = nullptr;
    TempTree tree;
};

// One line per file record: "NAME.EXT <subdirectory path>", members as
// "  NAME.EXT" under their archive, .ID entries as ".ID <path>".
std::vector<std::string> record_lines(uint32_t from = 0);
// The subdirectory paths from entry 1 on.
std::vector<std::string> subdir_lines();

// Writes the catalogue to a database file, and loads one without questions.
bool save_catalog(const std::string& path);
void load_catalog(const std::string& path);

// Control sequences of the DOS console stream taken out.
std::string strip_controls(const std::string& stream);

}  // namespace tv::test
