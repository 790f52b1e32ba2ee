// TVSPLIT on databases that TALLYVOL indexed from the sample floppies: the
// marks, the renumbering (checked by resolving every link to names), both
// variants, the marking screen's keys, and what it does with bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/terminal/keys.h"
#include "tools/common/volume_order.h"
#include "tools/tvsplit/mark_grid.h"
#include "tools/tvsplit/mark_screen.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools_fixture.h"

namespace tv {
namespace {

using test::Dump;
using tools::run_tvsplit;

// Drives the disk-splitting tool end to end, then exercises its marking grid, sort order and
// marking screen on their own. The end-to-end tests build an input with index_samples, pass
// run_tvsplit a configuration, that input and two outputs, and script its answers: three empty
// ones, then the marking screen's keys. Unmarked disks are expected in the first output and marked
// ones in the second, both in the input's file order. Contents are compared by disk name, so
// numbers may change as long as what they refer to does not. The later tests call MarkGrid,
// compare_volumes and mark_disks directly, without a database.
constexpr const char* kDownKey = "\033[B";

// The input's disks, by name, that the split sends to one output.
std::map<std::string, std::vector<std::string>> expected_part(
    const Dump& in, const std::vector<std::string>& names) {
    // A copy, because operator[] needs a map it can change. A name missing from the input yields
    // an empty list here, so it shows up as a mismatch and not as a crash.
    auto all = test::by_disk(in);
    std::map<std::string, std::vector<std::string>> part;
    for (const auto& n : names) part[n] = all[n];
    return part;
}

// One marking session and the split it must give. The two lists are in file order, not screen
// order, because the test compares them with the order of the output's disk table.
struct SplitCase {
    const char* what;
    std::string marking;  // the marking screen's keys; the disks are shown by name
    std::vector<std::string> first, second;
};

class SplitTest : public test::ToolsTest,
                  public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// Input disks in file order: UTILITIES, LETTERS, BLANK, ARCHIVES; on the screen
// by name: ARCHIVES, BLANK, LETTERS, UTILITIES.
TEST_P(SplitTest, EachOutputHoldsItsDisksWithEveryLinkKept) {
    auto [id_entries, extended] = GetParam();
    std::string in = index_samples("IN.DIR", id_entries);
    // Rewrites the same records with the standard flag off, so the extended runs differ from the
    // standard ones in variant only.
    if (extended) test::write_dump(in, test::read_dump(in), false);
    const Dump original = test::read_dump(in);
    // Space marks the disk under the cursor and steps to the next, which is why four spaces mark
    // everything. In the fourth case three downs reach UTILITIES, the space marks it and wraps to
    // ARCHIVES, one more down reaches BLANK and the second space marks that.
    const std::vector<SplitCase> cases = {
        {"nothing marked", "W", {"UTILITIES", "LETTERS", "BLANK", "ARCHIVES"}, {}},
        {"the second disk marked",
         std::string(kDownKey) + kDownKey + " W",
         {"UTILITIES", "BLANK", "ARCHIVES"},
         {"LETTERS"}},
        {"the last disk, with archives, marked",
         " W",
         {"UTILITIES", "LETTERS", "BLANK"},
         {"ARCHIVES"}},
        {"the first and the empty one marked",
         std::string(kDownKey) + kDownKey + kDownKey + " " + kDownKey + " W",
         {"LETTERS", "ARCHIVES"},
         {"UTILITIES", "BLANK"}},
        {"everything marked", "    W", {}, {"UTILITIES", "LETTERS", "BLANK", "ARCHIVES"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Outputs of the previous case must go first, or a run that wrote nothing could be judged
        // by stale files.
        platform::remove_file(file("ONE.DIR"));
        platform::remove_file(file("TWO.DIR"));
        test::ToolResult r =
            run(run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")},
                {"", "", "", c.marking});
        ASSERT_EQ(r.status, 0) << r.text;
        EXPECT_NE(r.text.find("** Done **"), std::string::npos);
        const Dump one = test::read_dump(file("ONE.DIR")), two = test::read_dump(file("TWO.DIR"));
        // Pairs of pointers, so the dumps are not copied. The name list checks the order of the
        // disks; the by_disk maps check their contents but carry no file order.
        for (const auto& [out, names] : {std::pair{&one, &c.first}, std::pair{&two, &c.second}}) {
            EXPECT_EQ(out->header.standard, !extended);
            EXPECT_EQ(test::disk_names(*out), *names);
            EXPECT_EQ(test::by_disk(*out), expected_part(original, *names));
            // Stops here on an empty table, since the next line reads entry 0. That root entry is
            // expected even in an output that received no disks.
            ASSERT_FALSE(out->subdirs.empty());
            EXPECT_EQ(out->subdirs[0], (std::pair<uint32_t, std::string>{0, "Root"}));
        }
        EXPECT_EQ(one.files.size() + two.files.size(), original.files.size());
        // The input's single root entry appears in both outputs, hence one more in the sum: 1 + n
        // entries become 1 + a and 1 + b, with a + b = n.
        EXPECT_EQ(one.subdirs.size() + two.subdirs.size(), original.subdirs.size() + 1);
        if (!extended) {
            // An output without disks is excused from loading; one with disks must load with its
            // full record count.
            EXPECT_TRUE(
                loads_in_tallyvol(file("ONE.DIR"), static_cast<uint32_t>(one.files.size())) ||
                one.disks.empty());
            EXPECT_TRUE(
                loads_in_tallyvol(file("TWO.DIR"), static_cast<uint32_t>(two.files.size())) ||
                two.disks.empty());
        }
    }
}

// Runs the four combinations of the two flags. The tuple order is .ID entries, then extended, and
// the names built below must be unique, for example NoIdEntriesStandard.
INSTANTIATE_TEST_SUITE_P(Variants, SplitTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "IdEntries"
                                                                        : "NoIdEntries") +
                                    (std::get<1>(info.param) ? "Extended" : "Standard");
                         });

class Split : public test::ToolsTest {};

TEST_F(Split, NumbersOfTheFirstOutputCloseTheGapOfTheMarkedDisk) {
    std::string in = index_samples("IN.DIR", false);
    const Dump original = test::read_dump(in);
    run(run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")},
        {"", "", "", std::string(kDownKey) + kDownKey + " W"});
    const Dump one = test::read_dump(file("ONE.DIR")), two = test::read_dump(file("TWO.DIR"));
    // LETTERS (disk 1) left: BLANK and ARCHIVES move down by one, and every
    // subdirectory of the later disks by LETTERS' subdirectories.
    uint32_t letters_subdirs = 0;
    for (const auto& s : original.subdirs) letters_subdirs += s.first == 1;
    // With no subdirectories on LETTERS there would be no gap to close, and the checks below would
    // prove nothing.
    ASSERT_GT(letters_subdirs, 0u);
    // Starts after the root entry. Disk 3 was ARCHIVES in the input; with three disks left the
    // highest number is 2, so a 3 would be a number that was not moved down.
    for (size_t i = 1; i < one.subdirs.size(); ++i) EXPECT_NE(one.subdirs[i].first, 2u + 1);
    for (const auto& f : two.files) EXPECT_EQ(f.r.disk_number(), 0u);
    for (const auto& s : two.subdirs) EXPECT_EQ(s.first, 0u);
    // LETTERS' own subdirectories plus the root entry that each output gets.
    EXPECT_EQ(two.subdirs.size(), 1 + letters_subdirs);
    EXPECT_EQ(one.header.disks, 3u);
    EXPECT_EQ(one.header.subdirs, original.header.subdirs - letters_subdirs);
}

// Two disks are marked before the abort, so the test also shows that marks alone write nothing.
// The status is still 0: an abort is not an error.
TEST_F(Split, AbortLeavesTwoEmptyFiles) {
    std::string in = index_samples("IN.DIR", true);
    test::ToolResult r = run(run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")},
                             {"", "", "", "  A"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find("\nAborting, zero-byte output files have already been created\n"),
              std::string::npos);
    EXPECT_EQ(test::read_bytes(file("ONE.DIR")), "");
    EXPECT_EQ(test::read_bytes(file("TWO.DIR")), "");
}

TEST_F(Split, TheSortKeyOrdersTheScreen) {
    std::string in = index_samples("IN.DIR", true);
    Dump d = test::read_dump(in);
    d.disks[0].free_bytes = 2000000;  // UTILITIES, last by name, first by free space
    test::write_dump(in, d, true);
    // Option 1: most free space first; the screen then lists them in that order.
    test::ToolResult r = run(run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")},
                             {"", "", "", "S", "1", "A"});
    // The expected order comes from the tool's own comparison, so this test covers only that the
    // screen applies it; VolumeOrder checks the comparison itself.
    std::vector<const tools::StreamDisk*> by_free;
    for (const auto& disk : d.disks) by_free.push_back(&disk);
    std::stable_sort(by_free.begin(), by_free.end(), [](auto* a, auto* b) {
        return tools::compare_volumes(*a, *b, tools::kByFreeSpace) < 0;
    });
    ASSERT_STREQ(by_free[0]->name, "UTILITIES  ");
    // The last occurrence, so that names printed before the final sort are not searched.
    size_t screen = r.text.rfind("Sorting...");
    ASSERT_NE(screen, std::string::npos);
    size_t at = screen;
    for (const auto* disk : by_free) {
        std::string name = disk->name;
        // Names are padded with spaces to 11 characters; only the visible part is looked for.
        name.erase(name.find_last_not_of(' ') + 1);
        size_t next = r.text.find(name, at);
        ASSERT_NE(next, std::string::npos) << disk->name;
        // The next search starts where this name was found, so a name listed too early is missed
        // and the assertion above fails.
        at = next;
    }
}

TEST_F(Split, RefusesAnOutputThatIsTheInput) {
    std::string in = index_samples("IN.DIR", true);
    std::string before = test::read_bytes(in);
    // The first pair reuses the input as an output; the second names one output twice, differing
    // only in case. Both must be refused before any file is created or the input is touched.
    for (const auto& [first, second] :
         {std::pair{in, file("TWO.DIR")}, std::pair{file("ONE.DIR"), file("one.dir")}}) {
        test::ToolResult r =
            run(run_tvsplit, {file("NO.CNF"), in, first, second}, {"", "", "", "W"});
        EXPECT_EQ(r.status, 1) << first << " " << second;
        EXPECT_NE(r.text.find("is the same file as"), std::string::npos);
        EXPECT_EQ(test::read_bytes(in), before);
        EXPECT_FALSE(test::exists(file("ONE.DIR")));  // nothing created
        EXPECT_FALSE(test::exists(file("TWO.DIR")));
    }
}

TEST_F(Split, TheCommandLineGivesTheNames) {
    std::string in = index_samples("CAT.DIR", true);
    // "=" is the configuration file's name with .DIR; the outputs default beside
    // the input; a fifth parameter is reported and ignored.
    test::ToolResult r =
        run(run_tvsplit, {file("CAT.CNF"), "=", "*", "*", "EXTRA"}, {"", "", "", "W"});
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("Extra command line parameter(s) starting with EXTRA ignored"),
              std::string::npos);
    EXPECT_NE(r.text.find(in + "\n"), std::string::npos);
    // Nothing was marked, so all four disks stay in the first half and the second is a readable
    // database with none.
    EXPECT_EQ(test::read_dump(file("1ST_HALF.DIR")).disks.size(), 4u);
    EXPECT_EQ(test::read_dump(file("2ND_HALF.DIR")).disks.size(), 0u);
}

TEST_F(Split, ADiskNumberOutsideTheTableIsAReadError) {
    std::string in = index_samples("IN.DIR", true);
    Dump d = test::read_dump(in);
    // The four disks are numbered 0 to 3, so 4 is the smallest number outside the table.
    d.files[3].r.disk = 4;
    test::write_dump(in, d, true);
    test::ToolResult r =
        run(run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")}, {"", "", "", "W"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.text.find("\nError reading input file\n"), std::string::npos);
}

// The cursor over 40 disks on screens of 3 columns by 4 rows.
TEST(MarkGrid, KeysMoveTheCursorAndThePage) {
    // Both expected values are indexes into the whole list: the cell under the cursor and the
    // first cell of the page shown.
    struct Case {
        std::vector<uint16_t> keys;
        size_t cursor, top;
    };
    using namespace key;
    // A page holds 12 cells, so pages start at 0, 12, 24 and 36. The last has only 36 to 39, a
    // single column, which is why moving right from 36 comes back to 36 and moving down from 39
    // wraps to 36.
    const std::vector<Case> cases = {
        {{kDown}, 1, 0},
        {{kDown, kDown, kDown, kDown}, 4, 0},  // past the column's foot: the next column
        {{kUp}, 11, 0},                        // before the first cell: the last
        {{kRight}, 4, 0},
        {{kRight, kRight, kRight}, 0, 0},  // past the last column: the first
        {{kLeft}, 8, 0},
        {{kEnd}, 3, 0},
        {{kCtrlEnd}, 11, 0},
        {{kCtrlRight}, 11, 0},
        {{kDown, kDown, kDown, kDown, kDown, kCtrlLeft}, 1, 0},
        {{kDown, kDown, kHome}, 0, 0},
        {{kPgUp}, 0, 0},
        {{kDown, kPgDn}, 13, 12},
        {{kPgDn, kPgDn, kPgDn}, 36, 36},
        {{kPgDn, kPgDn, kPgDn, kPgDn}, 39, 36},  // on the last screen: the last disk
        {{kPgDn, kPgDn, kPgDn, kRight}, 36, 36},
        {{kPgDn, kPgDn, kPgDn, kCtrlEnd, kDown}, 36, 36},
        {{kPgDn, kPgDn, kPgUp}, 12, 12},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so its keys start from cell 0 on the first page.
        tools::MarkGrid g(40, 40, 5);
        for (uint16_t k : c.keys) g.move(k);
        EXPECT_EQ(g.cursor(), c.cursor) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(g.top(), c.top) << ::testing::PrintToString(c.keys);
    }
}

TEST(VolumeOrder, TheFourSortOptions) {
    auto disk = [](const char* name, uint32_t free_bytes, uint16_t date) {
        tools::StreamDisk d;
        std::snprintf(d.name, sizeof d.name, "%-11s", name);
        d.free_bytes = free_bytes;
        d.date_indexed = date;
        return d;
    };
    // The first and third share free space and date, so the name has to decide between them.
    const tools::StreamDisk a = disk("DISK10", 20000, dos_date(1993, 1, 1)),
                            b = disk("DISK2", 300000, dos_date(1992, 1, 1)),
                            c = disk("ARCHIVE", 20000, dos_date(1993, 1, 1));
    struct Case {
        int option;
        const tools::StreamDisk *first, *second;
    };
    // Each pair is in expected order and is compared both ways, so the sign must flip. By name
    // DISK10 precedes DISK2, since '1' sorts before '2'; by number 2 precedes 10. Dates run newest
    // first.
    for (const Case& k : std::vector<Case>{{tools::kByName, &c, &a},
                                           {tools::kByName, &a, &b},
                                           {tools::kByFreeSpace, &b, &a},
                                           {tools::kByFreeSpace, &c, &a},  // equal: by name
                                           {tools::kByDate, &a, &b},
                                           {tools::kByDate, &c, &a},
                                           {tools::kByNumber, &c, &b},
                                           {tools::kByNumber, &b, &a}}) {
        EXPECT_LT(tools::compare_volumes(*k.first, *k.second, k.option), 0)
            << k.option << " " << k.first->name;
        EXPECT_GT(tools::compare_volumes(*k.second, *k.first, k.option), 0);
    }
    EXPECT_EQ(tools::label_number("DISK10     "), 10);
    // Only the first run of digits counts: 1, not 22 or 122. A label without digits gives 0 and so
    // sorts ahead of the numbered ones.
    EXPECT_EQ(tools::label_number("A1B22      "), 1);
    EXPECT_EQ(tools::label_number("ARCHIVE    "), 0);
}

// The marking screen on a video screen: the names down the first column in
// name order, the marked one highlighted, the key line at the foot.
class MarkScreenTest : public test::ConsoleTest {};

TEST_F(MarkScreenTest, MarkedDisksAreHighlighted) {
    std::vector<tools::SplitDisk> disks(3);
    const char* names[] = {"WORK       ", "GAMES      ", "LETTERS    "};
    // 12 bytes are the 11 padded characters and the terminating zero.
    for (size_t i = 0; i < 3; ++i) std::memcpy(disks[i].record.name, names[i], 12);
    std::vector<uint32_t> order(3);
    term->push_keys({key::kDown, ' ', 'A'});  // the second by name: LETTERS
    EXPECT_EQ(tools::mark_disks(disks.data(), order.data(), 3), tools::MarkResult::Abort);
    // The mark is kept at the disk's place in the caller's array, index 2, although LETTERS is
    // second on the screen, and it is still set after the abort.
    EXPECT_EQ(disks[2].mark, 1);
    EXPECT_EQ(disks[0].mark + disks[1].mark, 0);
    flush_screen();
    EXPECT_EQ(row(0), "GAMES");
    EXPECT_EQ(row(1), "LETTERS");
    EXPECT_EQ(row(2), "WORK");
    EXPECT_EQ(row(24),
              "space - toggle mark, arrows or PgUp/PgDn - move, S - sort, W - write, A - abort");
    // Column first, then row. The space moved the cursor on to WORK, yet only LETTERS is
    // highlighted: the colour follows the mark, not the cursor.
    EXPECT_EQ(attr_at(0, 1), role_attribute(kRoleHighlight));
    EXPECT_EQ(attr_at(0, 0), role_attribute(kRoleNormal));
    EXPECT_EQ(attr_at(0, 2), role_attribute(kRoleNormal));
}

}  // namespace
}  // namespace tv
