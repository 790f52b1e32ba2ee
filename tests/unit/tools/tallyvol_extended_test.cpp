// The extended file that TALLYVOL/Extended writes, read by the companion
// programs: the shared reader gives the same records, TVSPLIT keeps the variant
// (and TALLYVOL/Extended reads its output back), and TVMERGE puts the halves
// together again in the standard variant, which the standard edition loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "console_fixture.h"
#include "core/program.h"
#include "indexing_fixture.h"
#include "platform/file.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools_fixture.h"

namespace tv {
namespace {

using test::Dump;

class TallyvolExtended : public test::ToolsTest {};

TEST_F(TallyvolExtended, TheCompanionProgramsReadWhatTheExtendedEditionWrites) {
    const std::string in = index_samples("IN.DIR", true);
    const Dump original = test::read_dump(in);

    test::use_headless(kMethodDos);
    program().extended_edition = true;
    test::make_tables(400, 60, 20);
    test::load_catalog(in);
    ASSERT_EQ(catalog().file_count, original.files.size());
    {
        auto f = platform::open_file(file("EXT.DIR"), platform::OpenMode::Write);
        ASSERT_TRUE(f && write_catalog(*f, true) && f->close());
    }
    const Dump ext = test::read_dump(file("EXT.DIR"));
    EXPECT_FALSE(ext.header.standard);
    EXPECT_EQ(test::resolved(ext), test::resolved(original));
    EXPECT_EQ(ext.subdirs, original.subdirs);

    // ARCHIVES (marked) to TWO.DIR, the rest to ONE.DIR, both extended.
    test::ToolResult r =
        run(tools::run_tvsplit, {file("NO.CNF"), file("EXT.DIR"), file("ONE.DIR"), file("TWO.DIR")},
            {"", "", "", " W"});
    ASSERT_EQ(r.status, 0) << r.text;
    const Dump one = test::read_dump(file("ONE.DIR")), two = test::read_dump(file("TWO.DIR"));
    EXPECT_FALSE(one.header.standard);
    EXPECT_FALSE(two.header.standard);
    EXPECT_EQ(test::disk_names(two), std::vector<std::string>{"ARCHIVES"});
    // And back: TALLYVOL/Extended reads TVSPLIT's extended output and writes it
    // again byte for byte.
    test::use_headless(kMethodDos);
    program().extended_edition = true;
    test::make_tables(400, 60, 20);
    test::load_catalog(file("ONE.DIR"));
    ASSERT_EQ(catalog().file_count, one.files.size());
    {
        auto f = platform::open_file(file("AGAIN.DIR"), platform::OpenMode::Write);
        ASSERT_TRUE(f && write_catalog(*f, true) && f->close());
    }
    EXPECT_EQ(test::read_bytes(file("AGAIN.DIR")), test::read_bytes(file("ONE.DIR")));

    // Two extended inputs that fit make a standard output, without the question.
    r = run(tools::run_tvmerge,
            {file("NO.CNF"), file("ONE.DIR"), file("TWO.DIR"), file("OUT.DIR"), "", ""});
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text.find("will require Tallyvol/Extended"), std::string::npos);
    const Dump merged = test::read_dump(file("OUT.DIR"));
    EXPECT_TRUE(merged.header.standard);
    EXPECT_EQ(test::by_disk(merged), test::by_disk(original));
    EXPECT_TRUE(loads_in_tallyvol(file("OUT.DIR"), static_cast<uint32_t>(merged.files.size())));
}

}  // namespace
}  // namespace tv
