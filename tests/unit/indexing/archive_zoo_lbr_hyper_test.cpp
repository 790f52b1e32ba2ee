// The ZOO, LBR and HYPER readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "core/records.h"
#include "core/settings.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::MemberInfo;

// Each of these is the end of an expected message: message() takes the file name and one of them.
// The tests compare the result with the whole output, so the leading blank and the line end count,
// and extra text fails too.
constexpr const char* kZooCorrupted = " is corrupted or not a ZOO archive\n";
constexpr const char* kNotLibrary = " is not a valid Novosielski .LBR file\n";
constexpr const char* kHyperCorrupted = " is corrupted or not a HYPER archive\n";

// One string per member keeps the expected lists short. The dot is added even without an
// extension, so such a member reads "ABCDEFGH.", and ": " follows only when there is a comment.
std::vector<std::string> names_and_comments() {
    std::vector<std::string> out;
    for (const MemberInfo& m : test::archive_members())
        out.push_back(m.name + "." + m.ext + (m.comment.empty() ? "" : ": " + m.comment));
    return out;
}

// Reads four bytes, lowest first, without a bounds check. The top byte is widened to uint32_t
// before its shift, since a byte of 80h or more moved up 24 bits would not fit a signed int.
uint32_t le32_at(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
// The counterpart of le32_at: overwrites four bytes in place, so the vector must already reach at
// + 3.
void put_le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// DELCMT.ZOO: A.TXT with a comment, NOTES.DOC deleted, README.TXT; an archive comment.
TEST_F(ArchiveTest, ZooDeletedEntriesAndComments) {
    struct Case {
        bool extract;
        int switch_value;
        std::string archive_comment;
        std::vector<std::string> members;
    } cases[] = {
        {false, kSwitchYes, "", {"A.TXT", "README.TXT"}},
        {true,
         kSwitchYes,
         "ZOO archive comment",
         {"A.TXT: First member  of the zoo", "README.TXT"}},
        {true, kSwitchOnlyComments, "ZOO archive comment", {}},
    };
    // The deleted NOTES.DOC is absent from every row. With kSwitchOnlyComments the archive comment
    // is still stored, though no member is listed.
    for (const Case& c : cases) {
        settings().extract_comments = c.extract;
        run_entry(zooadd, "DELCMT.ZOO", c.switch_value);
        EXPECT_EQ(output(), "");
        EXPECT_EQ(test::archive_comment(), c.archive_comment);
        EXPECT_EQ(names_and_comments(), c.members) << c.extract << c.switch_value;
    }
}

TEST_F(ArchiveTest, ZooChainThatDoesNotMoveOnEnds) {
    const std::vector<uint8_t> zoo = test::archive_fixture("DELCMT.ZOO");
    // The offset of the first entry is at byte 24 of the archive, and each entry holds the offset
    // of the next at its byte 6. The second entry is the deleted one, so following it leads to
    // README.TXT as the third.
    const uint32_t first = le32_at(zoo, 24);
    const uint32_t second = le32_at(zoo, first + 6);
    const uint32_t third = le32_at(zoo, second + 6);
    struct Case {
        // The entry whose link is changed, and the offset written there. In the last row, first +
        // 20 lies ahead of the entry's start, so a check that only asks for a larger offset would
        // accept it.
        uint32_t entry, next;
        std::vector<std::string> members;
    } cases[] = {
        {first, first, {"A.TXT"}},                // the first entry points to itself
        {third, first, {"A.TXT", "README.TXT"}},  // the last one back to the first
        {first, first + 20, {"A.TXT"}},           // into the entry itself
    };
    // Each row damages a fresh copy of the archive. The members read before the bad link stay
    // listed, and the message is still printed.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = zoo;
        put_le32(bytes, c.entry + 6, c.next);
        run_inner(readers::zoo_members, "LOOP.ZOO", bytes);
        EXPECT_EQ(names_and_comments(), c.members);
        EXPECT_EQ(output(), message("LOOP.ZOO", kZooCorrupted));
    }
}

TEST_F(ArchiveTest, ZooNameFieldEndsAfterTwelveCharacters) {
    std::vector<uint8_t> bytes = test::archive_fixture("DELCMT.ZOO");
    // The name field starts at byte 38 of an entry. Thirteen letters fill it with no dot and no
    // ending zero; the name is then cut to its first eight letters with no extension, and the next
    // entry must still be found.
    std::memcpy(bytes.data() + le32_at(bytes, 24) + 38, "abcdefghijklm", 13);
    run_inner(readers::zoo_members, "DELCMT.ZOO", bytes);
    EXPECT_EQ(names_and_comments(), (std::vector<std::string>{"ABCDEFGH.", "README.TXT"}));
}

// A library with one directory sector and the given entries after entry 0.
std::vector<uint8_t> library(const char* directory_name,
                             std::vector<std::vector<uint8_t>> entries) {
    // The 128 bytes are four slots of 32: entry 0, which describes the directory, and room for
    // three more. Slots left at FFh count as unused and end the directory.
    std::vector<uint8_t> bytes(128, 0xFF);
    std::memset(bytes.data(), 0, 32);
    std::memcpy(bytes.data() + 1, directory_name, 11);
    // The directory's own length, in sectors of 128 bytes.
    bytes[14] = 1;
    // Entries past the third are dropped without notice, as the sector has no slot for them.
    for (size_t i = 0; i < entries.size() && i < 3; ++i)
        std::copy(entries[i].begin(), entries[i].end(), bytes.begin() + 32 * (i + 1));
    return bytes;
}

// Builds one 32-byte directory entry. name11 must hold at least 11 characters, the name padded to
// 8 and the extension to 3, because exactly 11 are copied.
std::vector<uint8_t> lbr_entry(const char* name11, uint16_t sectors, uint16_t day, uint8_t pad,
                               const char* date_text = nullptr) {
    std::vector<uint8_t> e(32, 0);
    std::memcpy(e.data() + 1, name11, 11);
    e[14] = static_cast<uint8_t>(sectors);
    e[15] = static_cast<uint8_t>(sectors >> 8);
    e[18] = static_cast<uint8_t>(day);
    e[19] = static_cast<uint8_t>(day >> 8);
    // DOS times count seconds in twos, so 4 stands for 8 seconds.
    e[22] = 0x04;  // 00:00:08
    e[26] = pad;
    // The text must have 16 characters. It covers bytes 16 to 31, so it replaces the day number,
    // the time and the pad count set above.
    if (date_text) std::memcpy(e.data() + 16, date_text, 16);
    return e;
}

TEST_F(ArchiveTest, LbrSizesAndDates) {
    run_entry(lbradd, "SECTORS.LBR");
    EXPECT_EQ(output(), "");
    // 10 sectors less a pad of 100; day 731; the deleted entry left out; the
    // unused entry ends the directory.
    EXPECT_EQ(test::archive_members(),
              (std::vector<MemberInfo>{
                  {"BIG", "DAT", dos_date(1980, 1, 1), 0, 1180, ""},
                  {"README", "TXT", dos_date(1995, 3, 4), dos_time(5, 6, 8), 12, ""}}));

    // CP/M day numbers: each gives its own date, whatever came before it.
    struct Day {
        // Day 1 is 1 January 1978, so day 731 is 1 January 1980, after two years of 365 days. Day
        // 730 falls before the first DOS date and 65535 after the last, and both are moved to the
        // nearest end of the range.
        uint16_t number;
        uint16_t date;
    } days[] = {{1, dos_date(1980, 1, 1)},       {730, dos_date(1980, 1, 1)},
                {731, dos_date(1980, 1, 1)},     {791, dos_date(1980, 3, 1)},
                {8095, dos_date(2000, 2, 29)},   {6272, dos_date(1995, 3, 4)},
                {47481, dos_date(2107, 12, 31)}, {65535, dos_date(2107, 12, 31)},
                {731, dos_date(1980, 1, 1)}};
    // The rows run in this order on purpose: 731 comes again after 65535, which would show a date
    // carried over from the row before.
    for (const Day& d : days) {
        run_inner(readers::lbr_members, "DAYS.LBR",
                  library("           ", {lbr_entry("DAY     TXT", 1, d.number, 0)}));
        auto members = test::archive_members();
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].date, d.date) << d.number;
        EXPECT_EQ(members[0].time, dos_time(0, 0, 8));
    }
}

TEST_F(ArchiveTest, LbrDatesAsText) {
    // "********DIR" libraries keep "MM/DD/YYHH:MM:SS" where the pad count would be.
    run_inner(readers::lbr_members, "TEXT.LBR",
              library("********DIR", {lbr_entry("ONE     TXT", 2, 0, 0, "03/04/9505:06:08"),
                                      lbr_entry("OLD     TXT", 1, 0, 0, "12/31/7923:59:58"),
                                      lbr_entry("BAD     TXT", 1, 0, 0, "no date at all!!")}));
    // Sizes are whole sectors here: the byte at the pad's place is a ':' (58) in the first entry,
    // yet its size is 2 * 128 = 256, not 198. The year 79 is raised to 1 January 1980 while its
    // time is kept, and text that is no date gives zero for both.
    EXPECT_EQ(test::archive_members(),
              (std::vector<MemberInfo>{
                  {"ONE", "TXT", dos_date(1995, 3, 4), dos_time(5, 6, 8), 256, ""},
                  {"OLD", "TXT", dos_date(1980, 1, 1), dos_time(23, 59, 58), 128, ""},
                  {"BAD", "TXT", 0, 0, 128, ""}}));
}

TEST_F(ArchiveTest, LbrFirstEntryMustDescribeTheDirectory) {
    struct Case {
        size_t offset;
        uint8_t value;
    } cases[] = {{12, 1}, {0, 0xFE}, {14, 0}, {1, 'X'}};  // index, status, length, name
    // Only one field is wrong in each round, since the fixture is loaded anew, so each check is
    // tested by itself.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = test::archive_fixture("SECTORS.LBR");
        bytes[c.offset] = c.value;
        // The length takes two bytes; both are cleared so that it is zero whatever the high byte
        // held.
        if (c.offset == 14) bytes[15] = 0;
        run_inner(readers::lbr_members, "SECTORS.LBR", bytes);
        EXPECT_TRUE(test::archive_members().empty()) << c.offset;
        EXPECT_EQ(output(), message("SECTORS.LBR", kNotLibrary)) << c.offset;
    }
}

TEST_F(ArchiveTest, HyperArchiveEndsWithTheFile) {
    const std::vector<uint8_t> hyp = test::archive_fixture("PLAIN.HYP");
    // Member 3 (NOTES.DOC) starts after two headers, names and data.
    const size_t second = 22 + 5 + 3;
    // A header has 22 bytes, followed by the name and the data. The second member starts at 22 + 5
    // + 3 = 30 and the third at 30 + 22 + 15 + 12 = 79.
    const size_t third = second + 22 + 15 + 12;
    // Byte 21 of a header is the name's length, 9 for NOTES.DOC. This stops the test if the
    // offsets above no longer fit the fixture.
    ASSERT_EQ(hyp[third + 21], 9);
    struct Case {
        size_t length;
        size_t members;
        bool corrupted;
        // Bytes added after the cut. Both tails used, 1 and 21 bytes, are shorter than a 22-byte
        // header, so they end the archive without a message. A cut at third + 25 leaves a full
        // header but 3 of the name's 9 bytes, which is damage.
        std::vector<uint8_t> tail = {};
    } cases[] = {
        {hyp.size(), 3, false},  // ends right after a member's data
        {third, 2, false},
        {third + 10, 2, false},          // a header cut short by the end of the file
        {third + 25, 2, true},           // inside a name
        {hyp.size(), 3, false, {0x1A}},  // a 1Ah byte after the last member
        {hyp.size(), 3, false, std::vector<uint8_t>(21, 0x1A)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(hyp.begin(), hyp.begin() + c.length);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        run_inner(readers::hyper_members, "PLAIN.HYP", bytes);
        auto members = test::archive_members();
        EXPECT_EQ(members.size(), c.members) << c.length;
        EXPECT_EQ(output(), c.corrupted ? message("PLAIN.HYP", kHyperCorrupted) : "") << c.length;
    }
    // The rows above check only counts; this run through the entry point checks the names, dates
    // and sizes.
    run_entry(hypadd, "PLAIN.HYP");
    EXPECT_EQ(test::archive_members(),
              (std::vector<MemberInfo>{
                  {"A", "TXT", dos_date(2099, 6, 15), dos_time(12, 34, 56), 3, ""},
                  {"README", "TXT", dos_date(1995, 3, 4), dos_time(5, 6, 8), 12, ""},
                  {"NOTES", "DOC", dos_date(1994, 11, 22), dos_time(17, 45, 30), 672, ""}}));
}

}  // namespace
}  // namespace tv
