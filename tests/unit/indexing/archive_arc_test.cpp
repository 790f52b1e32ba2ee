// The ARC family reader: the two ways of keeping comments after the end marker,
// "Only comments", the old stored header, and names as stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "catalog/catalog.h"
#include "console/screen.h"
#include "core/settings.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::MemberInfo;

constexpr const char* kArcCorrupted = " is corrupted or not an ARC archive\n";

std::vector<std::string> member_comments() {
    std::vector<std::string> out;
    for (const MemberInfo& m : test::archive_members()) out.push_back(m.comment);
    return out;
}

// AREACMT.ARC with the signature block's pointer moved away from P + 32.
std::vector<uint8_t> area_without_archive_comment() {
    std::vector<uint8_t> bytes = test::archive_fixture("AREACMT.ARC");
    bytes[bytes.size() - 32 + 4] ^= 0x40;
    return bytes;
}

TEST_F(ArchiveTest, ArcCommentsAfterTheEndMarker) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        int switch_value;
        std::string archive_comment;
        std::vector<std::string> members;  // STORE.ARC's: A.TXT, NOTES.DOC, notes.doc
    } cases[] = {
        // Records for the archive, members 1 and 3, a member 9 that is not there
        // and an unknown type.
        {"EXTCMT.PAK",
         test::archive_fixture("EXTCMT.PAK"),
         kSwitchYes,
         "PAK archive comment  second line",
         {"comment of member one", "", "comment of member three"}},
        {"AREACMT.ARC",
         test::archive_fixture("AREACMT.ARC"),
         kSwitchYes,
         "Comment area of the archive",
         {"first member note", "", "third member note"}},
        {"AREACMT.ARC",
         area_without_archive_comment(),
         kSwitchYes,
         "",
         {"first member note", "", "third member note"}},
        {"STORE.ARC", test::archive_fixture("STORE.ARC"), kSwitchYes, "", {"", "", ""}},
        // Nothing is recorded: the members' comments have nowhere to go.
        {"EXTCMT.PAK",
         test::archive_fixture("EXTCMT.PAK"),
         kSwitchOnlyComments,
         "PAK archive comment  second line",
         {}},
        {"AREACMT.ARC",
         test::archive_fixture("AREACMT.ARC"),
         kSwitchOnlyComments,
         "Comment area of the archive",
         {}},
    };
    settings().extract_comments = 1;
    for (const Case& c : cases) {
        run_inner(readers::arc_members, c.file, c.bytes, c.switch_value);
        EXPECT_EQ(output(), "") << c.file;
        EXPECT_EQ(test::archive_comment(), c.archive_comment) << c.file;
        EXPECT_EQ(member_comments(), c.members) << c.file;
        // No comment lands in the free slots after the recorded members.
        for (uint32_t i = catalog().file_count; i < catalog().file_count + 4; ++i)
            EXPECT_EQ(file_at(i).comment, nullptr) << c.file << " slot " << i;
    }
}

TEST_F(ArchiveTest, ArcHeaders) {
    // Method 1, the old stored format: a 23-byte header without its own size.
    const std::vector<uint8_t> old_stored = {
        0x1A, 0x01, 'O',  'L',  'D', '.',  'T', 'X', 'T', 0, 0, 0, 0, 0, 0,  // marker, method, name
        5,    0,    0,    0,                                                 // packed size
        0x64, 0x1E, 0xC4, 0x28,                                              // date, time
        0,    0,                                                             // CRC
        'h',  'e',  'l',  'l',  'o', 0x1A, 0x00};
    // A name field of 13 characters without a NUL, followed by a packed size
    // whose bytes read ".XY": the name ends after 12.
    std::vector<uint8_t> long_name = test::archive_fixture("STORE.ARC");
    std::memcpy(long_name.data() + 2, "ABCDEFGHIJKLM.XY", 16);
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        std::vector<MemberInfo> members;
        bool corrupted;
    } cases[] = {
        {"OLD.ARC", old_stored, {{"OLD", "TXT", 0x1E64, 0x28C4, 5, ""}}, false},
        {"LONG.ARC", long_name, {{"ABCDEFGH", "", 0xEECF, 0x645C, 3, ""}}, true},
    };
    for (const Case& c : cases) {
        run_inner(readers::arc_members, c.file, c.bytes);
        EXPECT_EQ(test::archive_members(), c.members) << c.file;
        EXPECT_EQ(output(), c.corrupted ? message(c.file, kArcCorrupted) : "") << c.file;
    }
}

TEST_F(ArchiveTest, ArcCorruptionMessageStartsAFreshLine) {
    std::vector<uint8_t> bytes = test::archive_fixture("STORE.ARC");
    bytes[0] = 'X';
    write_text("indexing", kToScreen);
    run_inner(readers::arc_members, "BAD.ARC", bytes);
    EXPECT_TRUE(test::archive_members().empty());
    EXPECT_EQ(output(), "\n" + message("BAD.ARC", kArcCorrupted));
}

}  // namespace
}  // namespace tv
