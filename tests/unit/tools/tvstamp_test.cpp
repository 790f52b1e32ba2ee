// TVSTAMP on the sample disks indexed without .ID entries, checked against the
// same disks indexed with them; its own output, DUMMY_EN.TRY records, and a
// standard database that the new entries push past the standard limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/db_generator.h"
#include "platform/file.h"
#include "tools/tvstamp/tvstamp.h"
#include "tools_fixture.h"

namespace tv {
namespace {

using test::Dump;
using tools::run_tvstamp;

bool is_id(const tools::StreamFile& r) {
    return r.name_is("", "ID") && !r.is_member();
}

// What TVSTAMP should make of the disks indexed without .ID entries: the disks
// indexed with them, less the entries it does not make (a subdirectory without
// plain files of its own, a disk without records), all dated 0.
std::vector<std::string> expected_from_indexing(Dump with) {
    std::vector<bool> keep(with.files.size(), true);
    for (size_t i = 0; i < with.files.size(); ++i) {
        tools::StreamFile& r = with.files[i].r;
        if (!is_id(r)) continue;
        std::memset(r.head + 13, 0, 4);
        bool has_files = false;
        for (const auto& f : with.files)
            has_files |= !is_id(f.r) && !f.r.is_member() && f.r.disk_number() == r.disk_number() &&
                         (r.parent == 0 || f.r.parent == r.parent);
        keep[i] = has_files;
    }
    std::vector<std::string> all = test::resolved(with), kept;
    for (size_t i = 0; i < all.size(); ++i)
        if (keep[i]) kept.push_back(all[i]);
    return kept;
}

class Stamp : public test::ToolsTest {};

TEST_F(Stamp, AddsTheEntriesIndexingWouldHaveMade) {
    const Dump with = test::read_dump(index_samples("WITH.DIR", true));
    std::string without = index_samples("WITHOUT.DIR", false);
    const Dump before = test::read_dump(without);
    test::ToolResult r = run(run_tvstamp, {file("NO.CNF"), without}, {""});
    ASSERT_EQ(r.status, 0) << r.text;
    const Dump out = test::read_dump(file("ID-ADDED.DIR"));
    EXPECT_EQ(test::resolved(out), expected_from_indexing(with));
    size_t made = out.files.size() - before.files.size();
    EXPECT_GT(made, 0u);
    EXPECT_NE(r.text.find("\n" + std::to_string(made) + " .ID entries made"), std::string::npos);
    EXPECT_EQ(out.header.disks, before.header.disks);
    EXPECT_EQ(out.header.subdirs, before.header.subdirs);
    EXPECT_TRUE(out.header.standard);
    EXPECT_TRUE(loads_in_tallyvol(file("ID-ADDED.DIR"), static_cast<uint32_t>(out.files.size())));
}

TEST_F(Stamp, ItsOwnOutputComesThroughUnchanged) {
    std::string without = index_samples("WITHOUT.DIR", false);
    run(run_tvstamp, {file("NO.CNF"), without}, {""});
    test::ToolResult r =
        run(run_tvstamp, {file("NO.CNF"), file("ID-ADDED.DIR")}, {file("AGAIN.DIR")});
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text.find(".ID entries made"), std::string::npos);
    EXPECT_EQ(test::read_bytes(file("AGAIN.DIR")), test::read_bytes(file("ID-ADDED.DIR")));
}

TEST_F(Stamp, ADummyRecordBecomesTheDiskEntry) {
    std::string without = index_samples("WITHOUT.DIR", false);
    Dump d = test::read_dump(without);
    // BLANK (disk 2) holds one record: made the dummy of older versions.
    size_t blank = 0;
    while (d.files[blank].r.disk_number() != 2) ++blank;
    d.files[blank].r.set_name("DUMMY_EN", "TRY");
    test::write_dump(without, d, true);
    run(run_tvstamp, {file("NO.CNF"), without}, {""});
    const Dump out = test::read_dump(file("ID-ADDED.DIR"));
    std::vector<const tools::StreamFile*> on_blank;
    for (const auto& f : out.files)
        if (f.r.disk_number() == 2) on_blank.push_back(&f.r);
    ASSERT_EQ(on_blank.size(), 1u);
    EXPECT_TRUE(is_id(*on_blank[0]));
    EXPECT_EQ(on_blank[0]->parent, 0u);
}

TEST_F(Stamp, EntriesPastTheStandardLimitsAskForTheExtendedVariant) {
    // 190 disks of 85 records: 16150 records, and 760 entries to add.
    bench::GeneratedShape g;
    g.disks = 190;
    g.files_per_dir = 20;
    g.id_entries = false;
    g.standard = true;
    ASSERT_TRUE(bench::write_generated(file("BIG.DIR"), g));
    const Dump in = test::read_dump(file("BIG.DIR"));
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        test::ToolResult r = run(run_tvstamp, {file("NO.CNF"), file("BIG.DIR")}, {answer, ""});
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_NE(r.text.find("Output database size will require Tallyvol/Extended, is this "
                              "acceptable: "),
                  std::string::npos);
        EXPECT_NE(r.text.find("** Done **"), std::string::npos);
        if (*answer == 'n') {
            EXPECT_FALSE(test::exists(file("ID-ADDED.DIR")));
            continue;
        }
        const Dump out = test::read_dump(file("ID-ADDED.DIR"));
        EXPECT_FALSE(out.header.standard);
        EXPECT_EQ(out.files.size(), in.files.size() + 760);
        // Every member still resolves to its archive.
        for (const std::string& line : test::resolved(out)) {
            if (line.find(" in ") != std::string::npos) {
                EXPECT_NE(line.find(" in PACK.ZIP "), std::string::npos) << line;
            }
        }
    }
}

}  // namespace
}  // namespace tv
