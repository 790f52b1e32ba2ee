// Damaged databases and unwritable outputs: each program reports it, ends with
// status 1 and leaves its inputs as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/db_generator.h"
#include "platform/file.h"
#include "tools/tvmerge/tvmerge.h"
#include "tools/tvsplit/tvsplit.h"
#include "tools/tvstamp/tvstamp.h"
#include "tools_fixture.h"

namespace tv {
namespace {

// Each program with its input named on the command line, and the script that
// takes it to the end: a Yes to every question, the names kept or given.
struct Program {
    const char* name;
    tools::ToolBody body;
    std::string read_error;
};

const Program kPrograms[] = {
    {"tvsplit", tools::run_tvsplit, "\nError reading input file\n"},
    {"tvmerge", tools::run_tvmerge, "Error reading input file "},
    {"tvstamp", tools::run_tvstamp, "Error reading input file"},
};

struct Script {
    std::vector<std::string> args, lines;
};

// A damaged input: the outputs (which do not exist yet) named on the command
// line or left at their defaults.
Script damaged_run(const Program& p, const std::string& in, const std::string& good,
                   const std::string& dir) {
    std::string cnf = dir + "/NO.CNF";
    switch (p.name[2]) {
        case 's':
            if (p.name[3] == 'p')
                return {{cnf, in, dir + "/ONE.DIR", dir + "/TWO.DIR"}, {"", "", "", "W"}};
            return {{cnf, in}, {""}};
        default:
            return {{cnf, in, good, dir + "/OUT.DIR", "", ""}, {"y"}};
    }
}

// A good input and an output typed at the name prompt (so taken as it is),
// answered Yes when it exists.
Script output_run(const Program& p, const std::string& good, const std::string& out,
                  const std::string& dir) {
    std::string cnf = dir + "/NO.CNF";
    // The overwrite question comes only for a regular file that exists.
    std::vector<std::string> name = {out};
    if (platform::file_exists(out)) name.push_back("y");
    switch (p.name[2]) {
        case 's': {
            if (p.name[3] != 'p') return {{cnf, good}, name};
            std::vector<std::string> lines = {""};
            lines.insert(lines.end(), name.begin(), name.end());
            lines.insert(lines.end(), {dir + "/TWO.DIR", "W"});
            return {{cnf, good}, lines};
        }
        default:
            name.insert(name.end(), {"", ""});
            return {{cnf, good, good}, name};
    }
}

class BadInput : public test::ToolsTest {
  protected:
    void SetUp() override {
        good = index_samples("GOOD.DIR", true);
        bytes = test::read_bytes(good);
    }
    std::string good, bytes;
};

TEST_F(BadInput, DamagedDatabasesAreReportedAndLeftAlone) {
    struct Damage {
        const char* what;
        std::string bytes;
        const char* message;  // empty: the program's read error
    };
    std::string huge = bytes;
    huge[14] = huge[16] = huge[18] = '\xFF';  // the three counts 0x3FFF...
    huge[15] = huge[17] = huge[19] = '\x3F';
    std::string release1 = bytes;
    release1[9] = '1';
    const std::vector<Damage> damages = {
        {"cut in the magic line", bytes.substr(0, 4), ""},
        {"cut after the magic line", bytes.substr(0, 9), ""},
        {"cut in the counts", bytes.substr(0, 17), ""},
        {"cut in the disks", bytes.substr(0, 60), ""},
        {"cut in the subdirectories", bytes.substr(0, 140), ""},
        {"cut in the file records", bytes.substr(0, bytes.size() / 2), ""},
        {"cut before the last category", bytes.substr(0, bytes.size() - 1), ""},
        {"huge counts", huge, ""},
        {"a wrong magic line", "TALLYVOX" + bytes.substr(8), "ot a TALLYVOL database!"},
        {"a release-1 database", release1, "release 1 database"},
        {"an empty file", "", ""},
    };
    for (const Program& p : kPrograms) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(p.name) + ": " + d.what);
            std::string bad = file("BAD.DIR");
            test::write_bytes(bad, d.bytes);
            for (const char* out : {"ONE.DIR", "TWO.DIR", "OUT.DIR", "ID-ADDED.DIR"})
                platform::remove_file(file(out));
            Script how = damaged_run(p, bad, good, dir.path());
            test::ToolResult r = run(p.body, how.args, how.lines);
            EXPECT_EQ(r.status, 1) << r.text;
            EXPECT_NE(r.text.find(*d.message ? d.message : p.read_error), std::string::npos)
                << r.text;
            EXPECT_EQ(test::read_bytes(bad), d.bytes);
            EXPECT_EQ(test::read_bytes(good), bytes);
        }
    }
}

TEST_F(BadInput, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
    struct Place {
        const char* what;
        std::string out;
        rlim_t size_limit;  // of the files the run writes
        std::string message;
    };
    const std::vector<Place> places = {
        {"a missing directory", file("nowhere/OUT.DIR"), RLIM_INFINITY, "Can't open output file"},
        {"a device", "/dev/full", RLIM_INFINITY, "Can't open output file"},
        {"a disk that fills up", file("FULL.DIR"), 1000, "output file " + file("FULL.DIR")},
    };
    for (const Program& p : kPrograms) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(p.name) + ": " + place.what);
            platform::remove_file(file("TWO.DIR"));
            platform::remove_file(file("FULL.DIR"));
            Script how = output_run(p, good, place.out, dir.path());
            test::ToolResult r;
            {
                test::DiskFullAfter full(place.size_limit);
                r = run(p.body, how.args, how.lines);
            }
            EXPECT_EQ(r.status, 1) << r.text;
            EXPECT_NE(r.text.find(place.message), std::string::npos) << r.text;
            EXPECT_EQ(test::read_bytes(good), bytes);
        }
    }
}

// Links that point outside the tables, and an .ID entry where none belongs, as
// damaged files hold them: each program copies such a record as it is.
TEST_F(BadInput, RecordsPointingOutsideTheTablesPassThrough) {
    test::Dump d = test::read_dump(good);
    size_t plain = 0, member = 0;
    while (d.files[plain].r.is_member() || d.files[plain].r.parent == 0) ++plain;
    while (!d.files[member].r.is_member()) ++member;
    d.files[plain].r.parent = 9000;   // no such subdirectory
    d.files[member].r.parent = 9001;  // no such archive
    d.files[member + 1].r.set_name("", "ID");
    d.files[member + 1].r.disk &= ~tools::kMemberFlag;  // a stray .ID entry among members
    test::write_dump(good, d, true);
    const std::vector<std::pair<const Program*, Script>> runs = {
        {&kPrograms[0],
         {{file("NO.CNF"), good, file("ONE.DIR"), file("TWO.DIR")}, {"", "", "", "W"}}},
        {&kPrograms[1], {{file("NO.CNF"), good, good, file("OUT.DIR"), "", ""}, {}}},
        {&kPrograms[2], {{file("NO.CNF"), good}, {""}}},
    };
    for (const auto& [p, how] : runs) {
        SCOPED_TRACE(p->name);
        test::ToolResult r = run(p->body, how.args, how.lines);
        EXPECT_EQ(r.status, 0) << r.text;
    }
    for (const char* out : {"ONE.DIR", "OUT.DIR", "ID-ADDED.DIR"}) {
        SCOPED_TRACE(out);
        std::vector<std::string> lines = test::resolved(test::read_dump(file(out)));
        EXPECT_NE(std::find_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find(" ?dir ") != std::string::npos; }),
                  lines.end());
        EXPECT_NE(std::find_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find(" in ? ") != std::string::npos; }),
                  lines.end());
    }
}

// 1000 disks and a heap too small for a table of them: TVSPLIT cannot go on
// without its disk table; TVMERGE goes on without its duplicate check.
TEST_F(BadInput, AHeapTooSmallForTheDiskTables) {
    bench::GeneratedShape g;
    g.disks = 1000;
    g.subdirs_per_disk = 0;
    g.files_per_dir = 1;
    g.members_per_disk = 0;
    g.standard = true;
    ASSERT_TRUE(bench::write_generated(file("MANY.DIR"), g));
    heap_for_run = 8000;
    test::ToolResult split = run(
        tools::run_tvsplit, {file("NO.CNF"), file("MANY.DIR"), file("ONE.DIR"), file("TWO.DIR")},
        {"", "", "", "W"});
    EXPECT_EQ(split.status, 1);
    EXPECT_NE(split.text.find("Not enough memory\n"), std::string::npos) << split.text;
    test::ToolResult merge = run(tools::run_tvmerge, {file("NO.CNF"), file("MANY.DIR"),
                                                      file("MANY.DIR"), file("OUT.DIR"), "", ""});
    EXPECT_EQ(merge.status, 0) << merge.text;
    EXPECT_NE(merge.text.find("Warning, not enough memory to do check for duplicate volume names"),
              std::string::npos);
    EXPECT_EQ(merge.text.find("Error: duplicate volume name"), std::string::npos);
    EXPECT_EQ(test::read_dump(file("OUT.DIR")).disks.size(), 2000u);
}

}  // namespace
}  // namespace tv
