// The long names through TVSPLIT, TVMERGE and TVSTAMP: every name stays on its
// record however the records are renumbered, a database without long names comes
// out as before, and one with them gives the same records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "platform/file.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools/tvstamp/tvstamp.h"
#include "tools_fixture.h"

namespace tv {
namespace {

using test::Dump;

// The escape sequence of the cursor-down key; in a marking string each one moves the cursor one
// disk down the list.
constexpr const char* kDownKey = "\033[B";

// Searches the raw bytes instead of parsing, so it also works on files whose end read_dump would
// not accept.
bool has_section(const std::string& path) {
    return test::read_bytes(path).find("TVLNAMES\n") != std::string::npos;
}

// The parts of a by-disk map that belong to the named disks.
template <typename Map>
Map part_of(Map all, const std::vector<std::string>& names) {
    // `all` is a copy because operator[] may insert into it. A disk missing there gets an empty
    // value, so a disk the map does not know still shows as a difference when it has records.
    Map part;
    for (const auto& n : names) part[n] = all[n];
    return part;
}

class LongNamesTools : public test::ToolsTest {
  protected:
    // The sample disks indexed into PLAIN.DIR, and NAMED.DIR: the same with long
    // names (in the given variant).
    void make_inputs(bool id_entries, bool standard = true) {
        plain = test::read_dump(index_samples("PLAIN.DIR", id_entries));
        // Rewrites PLAIN.DIR in the extended variant; `plain` keeps the header read from the
        // standard file, and only its records are compared.
        if (!standard) test::write_dump(file("PLAIN.DIR"), plain, false);
        named = plain;
        test::give_long_names(named);
        test::write_dump(file("NAMED.DIR"), named, standard);
        // Read back, so that `named` is what a reader gets from the file, header included, and not
        // merely what was handed to the writer.
        named = test::read_dump(file("NAMED.DIR"));
    }
    // The first three questions get empty answers; the fourth line holds the keys for the marking
    // screen. Marked disks go to `two`, the others to `one`.
    test::ToolResult split(const std::string& in, const std::string& one, const std::string& two,
                           const std::string& marking) {
        // The same output names are used for marking after marking; with the old files gone, what
        // is read afterwards was written by this run.
        platform::remove_file(file(one));
        platform::remove_file(file(two));
        return run(tools::run_tvsplit, {file("NO.CNF"), file(in), file(one), file(two)},
                   {"", "", "", marking});
    }
    // The two empty arguments stand where the common categories go and leave records without a
    // category as they are. There are no script lines, so the merge has to get by without an
    // answer.
    test::ToolResult merge(const std::string& a, const std::string& b, const std::string& out) {
        platform::remove_file(file(out));
        return run(tools::run_tvmerge, {file("NO.CNF"), file(a), file(b), file(out), "", ""});
    }
    // TALLYVOL loads the file with every long name on the record the tools gave it.
    void expect_tallyvol_agrees(const std::string& name) {
        const Dump d = test::read_dump(file(name));
        // This call also fills the catalog that the loops below look at, so it has to come first.
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(loads_in_tallyvol(file(name), static_cast<uint32_t>(d.files.size())));
        for (size_t i = 0; i < d.files.size(); ++i) {
            // A null pointer becomes nullopt, which keeps a missing name apart from an empty one.
            // The same index is used on both sides, as loading keeps the order of the file.
            const char* n = catalog().file_table[i].long_name;
            EXPECT_EQ(n ? std::optional<std::string>(n) : std::nullopt, d.files[i].long_name) << i;
        }
        for (size_t j = 0; j < d.subdirs.size(); ++j) {
            const char* p = subdir_long_path(static_cast<uint16_t>(j));
            EXPECT_EQ(p ? std::optional<std::string>(p) : std::nullopt, d.subdir_long_paths[j])
                << j;
        }
    }
    Dump plain, named;
};

// Input disks in file order: UTILITIES, LETTERS, BLANK, ARCHIVES; on the screen
// by name: ARCHIVES, BLANK, LETTERS, UTILITIES.
TEST_F(LongNamesTools, SplitSendsEachNameWithItsRecord) {
    // The leading std::string makes the + join text, since two plain pointers cannot be added.
    // With "W" alone all four disks go to the first output and the second has none.
    const std::string markings[] = {
        "W",                                                                  // nothing marked
        std::string(kDownKey) + kDownKey + " W",                              // LETTERS
        " W",                                                                 // ARCHIVES
        std::string(kDownKey) + kDownKey + kDownKey + " " + kDownKey + " W",  // UTILITIES, BLANK
    };
    for (bool standard : {true, false}) {
        make_inputs(true, standard);
        for (const std::string& marking : markings) {
            SCOPED_TRACE(marking + (standard ? " standard" : " extended"));
            ASSERT_EQ(split("NAMED.DIR", "ONE.DIR", "TWO.DIR", marking).status, 0);
            // The split of the file without names, with the same marking, is the reference for the
            // order and content of the records.
            ASSERT_EQ(split("PLAIN.DIR", "P1.DIR", "P2.DIR", marking).status, 0);
            for (auto [out, same] : {std::pair{"ONE.DIR", "P1.DIR"}, {"TWO.DIR", "P2.DIR"}}) {
                const Dump d = test::read_dump(file(out));
                const std::vector<std::string> disks = test::disk_names(d);
                // Compared by disk name, as the disk numbers of an output differ from those of the
                // input; part_of narrows the expectation to the disks that went to this output.
                EXPECT_EQ(test::by_disk(d), part_of(test::by_disk(named), disks));
                EXPECT_EQ(test::subdirs_by_disk(d), part_of(test::subdirs_by_disk(named), disks));
                // Without its names the output must match the reference line for line, order
                // included.
                EXPECT_EQ(test::resolved(test::without_long_names(d)),
                          test::resolved(test::read_dump(file(same))));
                EXPECT_FALSE(has_section(file(same)));
                // loads_in_tallyvol wants at least one disk, so an output without disks, as
                // TWO.DIR is after "W", is left out.
                if (standard && !disks.empty()) expect_tallyvol_agrees(out);
            }
        }
    }
}

TEST_F(LongNamesTools, MergeRenumbersTheSecondInputsNamesBehindTheFirst) {
    make_inputs(true);
    // The halves of a split (LETTERS apart) merge back into the original.
    ASSERT_EQ(split("NAMED.DIR", "A.DIR", "B.DIR", std::string(kDownKey) + kDownKey + " W").status,
              0);
    ASSERT_EQ(merge("A.DIR", "B.DIR", "OUT.DIR").status, 0);
    const Dump back = test::read_dump(file("OUT.DIR"));
    // By disk and not as one list, because LETTERS, second in the original, comes last after the
    // merge.
    EXPECT_EQ(test::by_disk(back), test::by_disk(named));
    EXPECT_EQ(test::subdirs_by_disk(back), test::subdirs_by_disk(named));
    expect_tallyvol_agrees("OUT.DIR");

    // Names in both inputs, only in the second, only in the first: the second's numbers must be
    // shifted even when the first has no names.
    const struct {
        const char *first, *second;
    } pairs[] = {
        {"NAMED.DIR", "NAMED.DIR"}, {"PLAIN.DIR", "NAMED.DIR"}, {"NAMED.DIR", "PLAIN.DIR"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.first) + " + " + p.second);
        ASSERT_EQ(merge(p.first, p.second, "OUT.DIR").status, 0);
        const Dump a = test::read_dump(file(p.first)), b = test::read_dump(file(p.second));
        const Dump m = test::read_dump(file("OUT.DIR"));
        // The "#" number inside a name is its index in the input. The second input's "#5" must
        // therefore turn up on output record a.files.size() + 5, and its line reads as before.
        std::vector<std::string> expected = test::resolved(a), second = test::resolved(b);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(test::resolved(m), expected);
        std::vector<std::optional<std::string>> paths = a.subdir_long_paths;
        // The second input's Root is dropped, as the output has a single entry 0; its entry 1
        // follows the first input's last entry directly.
        paths.insert(paths.end(), b.subdir_long_paths.begin() + 1, b.subdir_long_paths.end());
        EXPECT_EQ(m.subdir_long_paths, paths);
    }
    ASSERT_EQ(merge("PLAIN.DIR", "PLAIN.DIR", "OUT.DIR").status, 0);
    EXPECT_FALSE(has_section(file("OUT.DIR")));
}

TEST_F(LongNamesTools, StampMovesTheNamesPastTheInsertedEntries) {
    // Indexed without .ID entries, so that TVSTAMP has some to insert.
    make_inputs(false);
    for (const char* in : {"NAMED.DIR", "PLAIN.DIR"}) {
        SCOPED_TRACE(in);
        platform::remove_file(file("ID-ADDED.DIR"));
        // The empty answer accepts the default output name ID-ADDED.DIR, which lies in the test's
        // directory because `run` makes that the current one.
        ASSERT_EQ(run(tools::run_tvstamp, {file("NO.CNF"), file(in)}, {""}).status, 0);
        const Dump out = test::read_dump(file("ID-ADDED.DIR"));
        const bool with_names = std::string(in) == "NAMED.DIR";
        const Dump& input = with_names ? named : plain;
        // Without inserted records no number would shift and the comparison below would prove
        // nothing.
        ASSERT_GT(out.files.size(), input.files.size());
        std::vector<std::string> lines = test::resolved(out), expected = test::resolved(input);
        // An inserted entry has an empty name and the extension ID, so its line contains " .ID ";
        // what is left must be the input's lines in their old order.
        std::erase_if(lines,
                      [](const std::string& l) { return l.find(" .ID ") != std::string::npos; });
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(test::subdirs_by_disk(out), test::subdirs_by_disk(input));
        EXPECT_EQ(has_section(file("ID-ADDED.DIR")), with_names);
    }
    expect_tallyvol_agrees("ID-ADDED.DIR");
}

// Bytes after the last record that are not the section are left behind, as
// before there was one: each program writes what it writes from the file without.
TEST_F(LongNamesTools, OtherBytesAfterTheRecordsAreIgnored) {
    make_inputs(true);
    // Differs from the real marker only in its last letter, so a reader that compares less than
    // the whole word would take it for a section.
    test::write_bytes(file("JUNK.DIR"),
                      test::read_bytes(file("PLAIN.DIR")) + "TVLNAMEZ\n1\nnot a section");
    // Brings the three programs to one call of input and output. The lambdas return nothing
    // because ASSERT needs that, and a failure in one ends the lambda only.
    const struct {
        const char* what;
        std::function<void(const std::string&, const std::string&)> run;
    } programs[] = {
        {"tvsplit",
         [&](const std::string& in, const std::string& out) {
             // Nothing is marked, so every record goes to `out` and the second file does not
             // matter.
             ASSERT_EQ(split(in, out, out + "2", "W").status, 0);
         }},
        {"tvmerge", [&](const std::string& in,
                        const std::string& out) { ASSERT_EQ(merge(in, in, out).status, 0); }},
        {"tvstamp",
         [&](const std::string& in, const std::string& out) {
             platform::remove_file(file(out));
             ASSERT_EQ(run(tools::run_tvstamp, {file("NO.CNF"), file(in)}, {file(out)}).status, 0);
         }},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.what);
        p.run("PLAIN.DIR", "FROM_PLAIN.DIR");
        p.run("JUNK.DIR", "FROM_JUNK.DIR");
        // Whole bytes are compared, so neither the junk nor any trace of it can have been passed
        // on.
        EXPECT_EQ(test::read_bytes(file("FROM_JUNK.DIR")),
                  test::read_bytes(file("FROM_PLAIN.DIR")));
        EXPECT_FALSE(has_section(file("FROM_JUNK.DIR")));
    }
}

TEST_F(LongNamesTools, ADamagedSectionIsToldAndTheNamesBeforeTheDamageCarried) {
    make_inputs(true);
    const std::string bytes = test::read_bytes(file("NAMED.DIR"));
    const size_t section = bytes.find("TVLNAMES\n");
    ASSERT_NE(section, std::string::npos);
    // Cuts in the middle of the section and leaves all records whole: with the section at 1000 in
    // a file of 1600 bytes, the first 1300 are kept.
    test::write_bytes(file("CUT.DIR"), bytes.substr(0, section + (bytes.size() - section) / 2));
    test::ToolResult r = split("CUT.DIR", "ONE.DIR", "TWO.DIR", "W");
    // Damage to the long names is reported on the screen but does not make the run fail.
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_NE(r.text.find("Long names of " + file("CUT.DIR") + " damaged"), std::string::npos)
        << r.text;
    // read_dump also demands a section that ends properly, so the output's own section must be
    // complete although the input's was cut.
    const Dump one = test::read_dump(file("ONE.DIR"));
    ASSERT_EQ(one.files.size(), named.files.size());
    size_t carried = 0, total = 0;
    // Nothing was marked, so ONE.DIR has the records in input order and index i means the same
    // record in both.
    for (size_t i = 0; i < one.files.size(); ++i) {
        total += named.files[i].long_name.has_value();
        if (!one.files[i].long_name) continue;
        ++carried;
        EXPECT_EQ(one.files[i].long_name, named.files[i].long_name);
    }
    EXPECT_EQ(one.subdir_long_paths, named.subdir_long_paths);  // they come first
    // Both bounds are needed: some file names came before the cut and some were lost behind it.
    EXPECT_GT(carried, 0u);
    EXPECT_LT(carried, total);
}

}  // namespace
}  // namespace tv
