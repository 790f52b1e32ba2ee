// TVMERGE on databases that TALLYVOL indexed from the sample floppies and on
// generated ones past the standard variant's limits: the renumbering (every link
// resolved to names), the variant chosen, duplicate names, common categories,
// and the round trip through TVSPLIT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/db_generator.h"
#include "catalog/catalog.h"
#include "platform/file.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools_fixture.h"

namespace tv {
namespace {

using test::Dump;
using tools::run_tvmerge;

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Resolved lines hold no record numbers, so a correct merge gives exactly the first input's lines
// followed by the second's.
std::vector<std::string> concatenated(const Dump& a, const Dump& b) {
    std::vector<std::string> lines = test::resolved(a), second = test::resolved(b);
    lines.insert(lines.end(), second.begin(), second.end());
    return lines;
}

class Merge : public test::ToolsTest {
  protected:
    // The sample disks split into A.DIR (UTILITIES, BLANK, ARCHIVES) and B.DIR
    // (LETTERS) by TVSPLIT.
    void split_samples(bool id_entries) {
        original = test::read_dump(index_samples("IN.DIR", id_entries));
        platform::remove_file(file("A.DIR"));
        platform::remove_file(file("B.DIR"));
        // Three empty answers, then the marking: the list is sorted by name, so two steps down
        // lead from ARCHIVES past BLANK to LETTERS, the blank marks it and W ends the marking.
        test::ToolResult r =
            run(tools::run_tvsplit, {file("NO.CNF"), file("IN.DIR"), file("A.DIR"), file("B.DIR")},
                {"", "", "", "\033[B\033[B W"});
        // Leaves only this helper when it fails; the calling test goes on.
        ASSERT_EQ(r.status, 0) << r.text;
    }
    // The database before the split, against which the merged halves are held.
    Dump original;
};

TEST_F(Merge, TheHalvesOfASplitMergeBackIntoTheOriginal) {
    // The .ID entries are records of their own, so the two rounds give different file numbers and
    // links to renumber.
    for (bool id_entries : {true, false}) {
        SCOPED_TRACE(id_entries ? "with .ID entries" : "without .ID entries");
        split_samples(id_entries);
        // The second round writes under the same name, and the run has no script line to answer a
        // question with.
        platform::remove_file(file("OUT.DIR"));
        test::ToolResult r =
            run(run_tvmerge,
                {file("NO.CNF"), file("A.DIR"), file("B.DIR"), file("OUT.DIR"), "", ""}, {});
        ASSERT_EQ(r.status, 0) << r.text;
        const Dump merged = test::read_dump(file("OUT.DIR"));
        EXPECT_TRUE(merged.header.standard);
        // Disk order aside: the first half's disks come first.
        EXPECT_EQ(test::disk_names(merged),
                  (std::vector<std::string>{"UTILITIES", "BLANK", "ARCHIVES", "LETTERS"}));
        // The order of the disks has changed, so the records are compared disk by disk.
        EXPECT_EQ(test::by_disk(merged), test::by_disk(original));
        // Each half has a Root of its own and the merge keeps one, which brings the count back to
        // the original's.
        EXPECT_EQ(merged.subdirs.size(), original.subdirs.size());
        EXPECT_EQ(merged.files.size(), original.files.size());
        EXPECT_TRUE(loads_in_tallyvol(file("OUT.DIR"), static_cast<uint32_t>(merged.files.size())));
    }
}

TEST_F(Merge, TheSecondInputFollowsTheFirst) {
    split_samples(false);
    const Dump a = test::read_dump(file("A.DIR")), b = test::read_dump(file("B.DIR"));
    run(run_tvmerge, {file("NO.CNF"), file("A.DIR"), file("B.DIR"), file("OUT.DIR"), "", ""});
    const Dump m = test::read_dump(file("OUT.DIR"));
    EXPECT_EQ(test::resolved(m), concatenated(a, b));
    EXPECT_EQ(m.header.disks, a.header.disks + b.header.disks);
    // The second input's Root falls together with the first's: 5 and 3 entries would give 7.
    EXPECT_EQ(m.header.subdirs, a.header.subdirs + b.header.subdirs - 1);
    EXPECT_EQ(m.header.files, a.header.files + b.header.files);
    // The second input's entry 1 is entry S1 of the output, on disk D1 + its own.
    ASSERT_GT(b.subdirs.size(), 1u);
    // With 5 entries in the first input, the second's entry 1 lands at 5 + 1 - 1 = 5, the index
    // used here.
    EXPECT_EQ(m.subdirs[a.subdirs.size()].second, b.subdirs[1].second);
    // The first input has three disks, so LETTERS, disk 0 in the second input, becomes disk 3.
    EXPECT_EQ(m.subdirs[a.subdirs.size()].first, a.disks.size() + b.subdirs[1].first);
    // Its root files keep parent 0.
    for (size_t i = 0; i < b.files.size(); ++i) {
        // Members are left out because their parent is a file index, where 0 means the first
        // record and not Root; such a link does have to shift.
        if (!b.files[i].r.is_member() && b.files[i].r.parent == 0) {
            EXPECT_EQ(m.files[a.files.size() + i].r.parent, 0u);
        }
    }
}

TEST_F(Merge, EachDuplicatedNameIsReportedOnceAndBothCopiesStay) {
    std::string in = index_samples("IN.DIR", true);
    // The same file serves as both inputs, so each of the four disk names occurs twice.
    test::ToolResult r = run(run_tvmerge, {file("NO.CNF"), in, in, file("OUT.DIR"), "", ""});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"UTILITIES", "LETTERS", "BLANK", "ARCHIVES"})
        EXPECT_EQ(count_of(r.text, std::string("Error: duplicate volume name ") + name), 1) << name;
    // Twice four disks: a duplicate is reported but not dropped.
    EXPECT_EQ(test::read_dump(file("OUT.DIR")).disks.size(), 8u);
}

TEST_F(Merge, TheVariantFollowsTheTotals) {
    // `lines` answers the question about the larger variant, `asked` tells whether it must appear,
    // and `output_standard` counts only when a file is written.
    struct Case {
        const char* what;
        bool inputs_standard;
        uint32_t disks_each;
        std::vector<std::string> lines;
        bool asked, written, output_standard;
    };
    // 100 disks of 89 records: 8900 records each, 17800 together.
    const std::vector<Case> cases = {
        {"standard inputs too large together, accepted", true, 100, {"y"}, true, true, false},
        {"standard inputs too large together, refused", true, 100, {"n"}, true, false, false},
        {"extended inputs too large together", false, 100, {}, false, true, false},
        {"extended inputs that fit together", false, 20, {}, false, true, true},
    };
    // The question is for standard inputs that outgrow their variant; extended inputs are merged
    // without it. The last case has 20 disks of 89 records on each side, 3560 in all, and goes
    // back to standard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench::GeneratedShape g;
        g.disks = c.disks_each;
        g.files_per_dir = 20;
        g.standard = c.inputs_standard;
        ASSERT_TRUE(bench::write_generated(file("G1.DIR"), g));
        // Same shape under another prefix, so the two inputs do not share their disk names.
        g.disk_prefix = "OTHER";
        ASSERT_TRUE(bench::write_generated(file("G2.DIR"), g));
        // The case before may have left an output; the refused merge is checked by the file not
        // being there.
        platform::remove_file(file("OUT.DIR"));
        test::ToolResult r =
            run(run_tvmerge,
                {file("NO.CNF"), file("G1.DIR"), file("G2.DIR"), file("OUT.DIR"), "", ""}, c.lines);
        // Refusing the larger variant is a normal end: status 0 and the closing message, only
        // without a file.
        EXPECT_EQ(r.status, 0) << r.text;
        // Compared with `asked` in both directions, so a question that appears without need fails
        // as well.
        EXPECT_EQ(r.text.find("Output database size will require Tallyvol/Extended, is this "
                              "acceptable: ") != std::string::npos,
                  c.asked);
        EXPECT_NE(r.text.find("** Done **"), std::string::npos);
        EXPECT_EQ(test::exists(file("OUT.DIR")), c.written);
        if (!c.written) continue;
        const Dump m = test::read_dump(file("OUT.DIR"));
        EXPECT_EQ(m.header.standard, c.output_standard);
        EXPECT_EQ(test::resolved(m),
                  concatenated(test::read_dump(file("G1.DIR")), test::read_dump(file("G2.DIR"))));
    }
}

TEST_F(Merge, CommonCategoriesGoToRecordsWithoutOne) {
    split_samples(true);
    const Dump a = test::read_dump(file("A.DIR")), b = test::read_dump(file("B.DIR"));
    // `args` are categories given on the command line and `lines` the answers for those not given;
    // `first` and `second` are what records without a category of their own must get from each
    // side.
    struct Case {
        std::vector<std::string> args, lines;
        std::optional<std::string> first, second;
    };
    // An empty answer leaves the records without a category, while "-" as an argument gives them
    // an empty one; the optional keeps these two results apart.
    const std::vector<Case> cases = {
        {{"BACKUPS"}, {""}, "BACKUPS", std::nullopt},        // the second asked, left empty
        {{}, {"BACKUPS", "Letters"}, "BACKUPS", "Letters"},  // both asked
        {{"-", "-"}, {}, "", ""},                            // empty categories
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {file("NO.CNF"), file("A.DIR"), file("B.DIR"),
                                         file("OUT.DIR")};
        // The categories follow the four file names, so a shorter list leaves the later ones to be
        // asked for.
        args.insert(args.end(), c.args.begin(), c.args.end());
        platform::remove_file(file("OUT.DIR"));
        test::ToolResult r = run(run_tvmerge, args, c.lines);
        ASSERT_EQ(r.status, 0) << r.text;
        const Dump m = test::read_dump(file("OUT.DIR"));
        ASSERT_EQ(m.files.size(), a.files.size() + b.files.size());
        size_t with_category = 0;
        for (size_t i = 0; i < m.files.size(); ++i) {
            // Output records below a.files.size() come from the first input, the rest from the
            // second, counted from 0 again.
            const test::DumpFile& in =
                i < a.files.size() ? a.files[i] : b.files[i - a.files.size()];
            const auto& common = i < a.files.size() ? c.first : c.second;
            // A record's own category wins over the common one.
            EXPECT_EQ(m.files[i].category, in.category ? in.category : common) << i;
            with_category += in.category.has_value();
        }
        // Makes sure that the samples really put the rule about own categories to the test.
        EXPECT_GT(with_category, 0u) << "no record of the samples keeps a category of its own";
    }
    // An empty category line loads in TALLYVOL as no category.
    ASSERT_TRUE(
        loads_in_tallyvol(file("OUT.DIR"), static_cast<uint32_t>(a.files.size() + b.files.size())));
    // OUT.DIR still comes from the last case, the one with "-" for both inputs.
    size_t none = 0;
    for (uint16_t i = 0; i < catalog().file_count; ++i)
        none += catalog().file_table[i].category == nullptr;
    EXPECT_GT(none, 0u);
}

TEST_F(Merge, RefusesAnOutputThatIsAnInput) {
    std::string in = index_samples("IN.DIR", true);
    std::string before = test::read_bytes(in);
    // The output is the input's name in small letters, so a plain comparison of the spelling would
    // not notice it. The run must end with status 1 even though a "y" is waiting.
    test::ToolResult r = run(run_tvmerge, {file("NO.CNF"), in, in, file("in.dir"), "", ""}, {"y"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.text.find("is the same file as"), std::string::npos);
    // The refusal has to come before anything is written, or the input would be lost.
    EXPECT_EQ(test::read_bytes(in), before);
}

// Text fields as long as the readers take them come through whole; a category
// longer than TVMERGE's 64 characters is cut there and the rest of its line
// passed over, so the records after it are read from their own first byte.
TEST_F(Merge, LongTextFieldsKeepTheRecordsInStep) {
    std::string in = index_samples("IN.DIR", false);
    Dump d = test::read_dump(in);
    // The three lengths sit at and past the limits: a comment of 1023, a category of exactly 64
    // and one of 100.
    d.files[0].comment = std::string(1023, 'c');
    d.files[0].category = std::string(64, 'g');
    d.files[1].category = std::string(100, 'h');
    test::write_dump(in, d, true);
    // Both inputs are the same file, so each record comes twice and the first copy has the index
    // it has in `d`.
    test::ToolResult r = run(run_tvmerge, {file("NO.CNF"), in, in, file("OUT.DIR"), "", ""});
    ASSERT_EQ(r.status, 0) << r.text;
    const Dump m = test::read_dump(file("OUT.DIR"));
    ASSERT_EQ(m.files.size(), 2 * d.files.size());
    EXPECT_EQ(m.files[0].comment, d.files[0].comment);
    EXPECT_EQ(m.files[0].category, d.files[0].category);
    // 64 of the 100 characters are kept. The other 36 must be skipped too, or they would be read
    // as the start of record 2.
    EXPECT_EQ(m.files[1].category, std::string(64, 'h'));
    // From record 2 on nothing was changed, so any slip in the reading position shows here.
    for (size_t i = 2; i < d.files.size(); ++i) {
        EXPECT_EQ(m.files[i].comment, d.files[i].comment) << i;
        EXPECT_EQ(m.files[i].category, d.files[i].category) << i;
    }

    // TVSPLIT reads categories up to 1023 characters.
    test::ToolResult s =
        run(tools::run_tvsplit, {file("NO.CNF"), in, file("ONE.DIR"), file("TWO.DIR")},
            {"", "", "", "W"});
    ASSERT_EQ(s.status, 0) << s.text;
    // Nothing was marked, so ONE.DIR holds every record in order, with the category of 100
    // characters uncut.
    EXPECT_EQ(test::resolved(test::read_dump(file("ONE.DIR"))), test::resolved(d));
}

}  // namespace
}  // namespace tv
