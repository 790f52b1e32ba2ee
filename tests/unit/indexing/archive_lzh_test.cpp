// The LZH reader: header levels 0, 1 and 2 with their time stamps, directory
// separators, long level-2 headers and the level it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "console/screen.h"
#include "core/records.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::MemberInfo;

const MemberInfo kA{"A", "TXT", dos_date(2099, 6, 15), dos_time(12, 34, 56), 3, ""};
const MemberInfo kReadme{"README", "TXT", dos_date(1995, 3, 4), dos_time(5, 6, 8), 12, ""};
const MemberInfo kNotes{"NOTES", "DOC", dos_date(1994, 11, 22), dos_time(17, 45, 30), 672, ""};

TEST_F(ArchiveTest, LzhHeaderLevels) {
    struct Case {
        const char* file;
        std::vector<MemberInfo> members;
    } cases[] = {
        // DOS time stamps; level 0 stores DOCS\README.TXT whole, level 1 keeps
        // the directory in an extended header.
        {"LEVEL0.LZH", {kA, kReadme, kNotes}},
        {"LEVEL1.LZH", {kA, kReadme, kNotes}},
        // UNIX time stamps: 2099 lies beyond 2^31 seconds, and 0 becomes 1980.
        {"LEVEL2.LZH", {kA, kReadme, kNotes, {"EPOCH", "TXT", dos_date(1980, 1, 1), 0, 1, ""}}},
        // A level-2 header of 279 bytes (its long directory name included): the
        // member after it is found.
        {"LONGDIR.LZH", {{"DEEP", "TXT", dos_date(2003, 4, 5), dos_time(6, 7, 8), 5, ""}, kA}},
    };
    for (const Case& c : cases) {
        run_entry(lzhadd, c.file);
        EXPECT_EQ(output(), "") << c.file;
        EXPECT_EQ(test::archive_members(), c.members) << c.file;
    }
}

TEST_F(ArchiveTest, LzhNameAfterAnySeparator) {
    std::vector<uint8_t> bytes = test::archive_fixture("LEVEL0.LZH");
    auto at = std::find(bytes.begin(), bytes.end(), '\\');
    ASSERT_NE(at, bytes.end());
    for (uint8_t separator : {uint8_t{'\\'}, uint8_t{'/'}, uint8_t{0xFF}}) {
        *at = separator;
        run_inner(readers::lzh_members, "LEVEL0.LZH", bytes);
        auto members = test::archive_members();
        ASSERT_EQ(members.size(), 3u);
        EXPECT_EQ(members[1], kReadme) << int(separator);
    }
}

TEST_F(ArchiveTest, LzhLevel3EndsTheReaderOnItsLine) {
    write_text("indexing ", kToScreen);
    run_entry(lzhadd, "LEVEL3.LZH");
    EXPECT_EQ(test::archive_members(), std::vector<MemberInfo>{kA});
    // No fresh line first: the text goes on where the cursor is.
    EXPECT_EQ(output(),
              message("LEVEL3.LZH", " header format not recognized or not an LZH archive\n"));
}

TEST_F(ArchiveTest, LzhLevel2HeaderSmallerThanItsExtendedHeaders) {
    std::vector<uint8_t> bytes = test::archive_fixture("LEVEL2.LZH");
    bytes[0] = 30;  // the first header claims 30 bytes; its extended headers need more
    bytes[1] = 0;
    run_inner(readers::lzh_members, "LEVEL2.LZH", bytes);
    EXPECT_TRUE(test::archive_members().empty());
    EXPECT_EQ(output(), message("LEVEL2.LZH", " is corrupted or not an LZH archive\n"));
}

}  // namespace
}  // namespace tv
