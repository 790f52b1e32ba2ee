// The ARJ reader: which extensions it takes, comments, volumes with a continued
// entry, and the time stamps of entries made on UNIX.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_catalog.h"
#include "catalog/catalog.h"
#include "core/settings.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::MemberInfo;

TEST_F(ArchiveTest, ArjTakesOnlyArjAndNumberedVolumes) {
    // None of these files exists: a reader that tries to open one says so.
    struct Case {
        const char* name;
        bool opened;
    } cases[] = {{"BACKUP.ABC", false}, {"NOTHERE.AR", false}, {"NOTHERE.A1B", false},
                 {"NOTHERE.ARJ", true}, {"NOTHERE.A12", true}, {"NOTHERE.A00", true}};
    for (const Case& c : cases) {
        run_entry(arjadd, c.name);
        EXPECT_EQ(
            output(),
            c.opened ? "Unable to open " + test::archive_fixture_dir() + "/" + c.name + "\n" : "")
            << c.name;
        EXPECT_TRUE(test::archive_members().empty());
    }
}

TEST_F(ArchiveTest, ArjComments) {
    struct Case {
        bool extract;
        int switch_value;
        std::string archive_comment;
        std::vector<std::string> members;  // A.TXT, DOCS/README.TXT, NOTES.DOC
    } cases[] = {
        {true, kSwitchYes, "ARJ archive comment  for the tests", {"Comment of A.TXT", "", ""}},
        {false, kSwitchYes, "", {"", "", ""}},
        {true, kSwitchOnlyComments, "ARJ archive comment  for the tests", {}},
    };
    for (const Case& c : cases) {
        settings().extract_comments = c.extract;
        run_entry(arjadd, "DOCS.ARJ", c.switch_value);
        EXPECT_EQ(output(), "");
        EXPECT_EQ(test::archive_comment(), c.archive_comment);
        std::vector<std::string> comments;
        for (const MemberInfo& m : test::archive_members()) comments.push_back(m.comment);
        EXPECT_EQ(comments, c.members) << c.extract << c.switch_value;
    }
}

TEST_F(ArchiveTest, ArjVolumesLeaveOutTheContinuedEntry) {
    struct Case {
        const char* file;
        std::vector<std::string> names;
    } cases[] = {
        {"VOL.ARJ", {"A.TXT"}},                   // RAND.BIN goes on in VOL.A01
        {"VOL.A01", {"RAND.BIN", "README.TXT"}},  // its last part is recorded
    };
    for (const Case& c : cases) {
        run_entry(arjadd, c.file);
        EXPECT_EQ(output(), "") << c.file;
        std::vector<std::string> names;
        for (const MemberInfo& m : test::archive_members()) names.push_back(m.name + "." + m.ext);
        EXPECT_EQ(names, c.names) << c.file;
    }
}

TEST_F(ArchiveTest, ArjTimeStampsByHostOs) {
    // DOCS.ARJ was made on UNIX (host OS 2): its A.TXT carries the UNIX time of
    // 15 June 2099 12:34:56.  Marked as made on DOS (0), the same four bytes are
    // a DOS time (low word) and date (high word).
    std::vector<uint8_t> bytes = test::archive_fixture("DOCS.ARJ");
    const size_t main_basic = bytes[2] | bytes[3] << 8;
    const size_t first = 4 + main_basic + 4 + 2 + 4;  // main header, its CRC, no extended header
    ASSERT_LT(first + 12, bytes.size());
    ASSERT_EQ(bytes[first + 3], 2);
    const uint16_t low = bytes[first + 8] | bytes[first + 9] << 8;
    const uint16_t high = bytes[first + 10] | bytes[first + 11] << 8;
    struct Case {
        uint8_t host;
        uint16_t date, time;
    } cases[] = {{2, dos_date(2099, 6, 15), dos_time(12, 34, 56)}, {0, high, low}};
    for (const Case& c : cases) {
        bytes[first + 3] = c.host;
        run_inner(readers::arj_members, "DOCS.ARJ", bytes);
        auto members = test::archive_members();
        ASSERT_FALSE(members.empty());
        EXPECT_EQ(members[0].date, c.date) << int(c.host);
        EXPECT_EQ(members[0].time, c.time) << int(c.host);
    }
}

}  // namespace
}  // namespace tv
