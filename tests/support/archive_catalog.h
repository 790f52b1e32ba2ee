// A small catalogue and console for running archive readers in tests: disk 0 is
// being indexed; its records are its .ID entry (slot 0) and the archive file
// (slot 1, so that a member's parent is not 0 by chance); the reader adds the
// members after them.  Messages go to the headless terminal's "DOS" stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "indexing/readers/reader_common.h"
#include "platform/terminal/headless_terminal.h"

namespace tv::test {

struct MemberInfo {
    std::string name, ext;
    uint16_t date = 0, time = 0;
    uint32_t size = 0;
    std::string comment;
    bool operator==(const MemberInfo&) const = default;
};
std::ostream& operator<<(std::ostream& os, const MemberInfo& m);

// Index of the archive's own record.
constexpr uint32_t kArchiveIndex = 1;

// Allocates the tables (max_files records) and commits the .ID entry and the
// archive's record.
void archive_catalog(const char* archive_name, uint32_t max_files = 1000);
// Back to the archive's record alone: members, comments and long names dropped,
// limit cleared.
void archive_catalog_restart();
void archive_catalog_release();
// The records after the archive's, each checked to be one of its members.
std::vector<MemberInfo> archive_members();
// The archive record's comment ("" for none).
std::string archive_comment();

// tests/fixtures/archives, without a trailing '/'.
std::string archive_fixture_dir();
std::vector<uint8_t> archive_fixture(const std::string& name);

using InnerReader = void (*)(platform::File&, const readers::ArchiveJob&);

class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The reader's entry point on a fixture, with the specification "<fixtures>/*.*".
    void run_entry(ArchiveReader reader, const std::string& name, int switch_value = kSwitchYes);
    // An inner reader on bytes, under the name of a file in the fixtures' folder;
    // reopen serves a ZIP's other disks.
    void run_inner(InnerReader inner, const std::string& name, std::vector<uint8_t> bytes,
                   int switch_value = kSwitchYes,
                   std::function<std::unique_ptr<platform::File>()> reopen = nullptr);
    // What the readers printed (text and line ends) since the last clear.
    std::string output() const;
    // The corruption message for a fixture name: the directory, name and text.
    std::string message(const std::string& name, const char* text) const;
    platform::HeadlessTerminal* term = nullptr;

  private:
    std::string spec_;
};

}  // namespace tv::test
