// The companion programs as they are run: in a real terminal (the marking screen
// of TVSPLIT), and from a script, with standard input a file and standard
// output a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "bench/support/db_generator.h"
#include "catalog_fixture.h"
#include "platform/file.h"
#include "tmux_session.h"
#include "tools/common/record_stream.h"

namespace tv::e2e {
namespace {

const std::string kSampleDir = std::string(TV_SOURCE_DIR) + "/samples/SAMPLE.DIR";

struct Ran {
    int status = -1;
    std::string out;
};

// Runs a program with its standard input from a file holding input, output
// captured; no terminal anywhere.
Ran run_scripted(const test::TempDir& dir, const std::string& program,
                 const std::vector<std::string>& args, const std::string& input) {
    test::write_bytes(dir.file("script.txt"), input);
    std::string cmd = "cd " + shell_quote(dir.path()) + " && " + shell_quote(program_path(program));
    for (const auto& a : args) cmd += " " + shell_quote(a);
    cmd += " <script.txt >out.txt 2>&1";
    Ran r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::read_bytes(dir.file("out.txt"));
    return r;
}

tools::DbHeader header_of(const std::string& path) {
    tools::DbHeader h;
    auto f = platform::open_file(path, platform::OpenMode::Read);
    EXPECT_TRUE(f) << path;
    if (f) {
        tools::RecordReader r(*f);
        EXPECT_EQ(r.read_header(h), tools::HeaderResult::Ok);
    }
    return h;
}

TEST(ToolsScripted, EachProgramRunsToItsEndFromAScript) {
    test::TempDir dir;
    test::write_bytes(dir.file("IN.DIR"), test::read_bytes(kSampleDir));
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string input;
        std::vector<std::string> outputs;
    };
    const std::vector<Case> cases = {
        {"tvmerge", {"NO.CNF", "IN.DIR", "IN.DIR", "OUT.DIR", "-", "-"}, "", {"OUT.DIR"}},
        {"tvstamp", {"NO.CNF", "IN.DIR"}, "STAMPED.DIR\n", {"STAMPED.DIR"}},
        {"tvsplit",
         {"NO.CNF", "IN.DIR", "ONE.DIR", "TWO.DIR"},
         "\n\n\n \033[B W\n",
         {"ONE.DIR", "TWO.DIR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Ran r = run_scripted(dir, c.program, c.args, c.input);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("** Done **"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\033'), std::string::npos) << "an escape sequence in " << r.out;
        for (const auto& out : c.outputs) EXPECT_GT(header_of(dir.file(out)).disks, 0u) << out;
    }
    EXPECT_EQ(header_of(dir.file("OUT.DIR")).disks, 8u);
    EXPECT_EQ(header_of(dir.file("TWO.DIR")).disks, 2u);  // ARCHIVES and BLANK
}

TEST(ToolsScripted, AQuestionTakesItsAnswerFromTheScriptAndTheEndOfInputRefuses) {
    test::TempDir dir;
    test::write_bytes(dir.file("IN.DIR"), test::read_bytes(kSampleDir));
    test::write_bytes(dir.file("OUT.DIR"), "keep me");
    // The output exists: no answer leaves it alone, Y overwrites it.
    Ran refused =
        run_scripted(dir, "tvmerge", {"NO.CNF", "IN.DIR", "IN.DIR", "OUT.DIR", "", ""}, "");
    EXPECT_NE(refused.out.find("already exists, OK to overwrite it (Y/N)? "), std::string::npos)
        << refused.out;
    EXPECT_EQ(test::read_bytes(dir.file("OUT.DIR")), "keep me");
    Ran accepted =
        run_scripted(dir, "tvmerge", {"NO.CNF", "IN.DIR", "IN.DIR", "OUT.DIR", "", ""}, "y\n");
    EXPECT_EQ(accepted.status, 0) << accepted.out;
    EXPECT_EQ(header_of(dir.file("OUT.DIR")).disks, 8u);
}

TEST(ToolsScripted, HelpAndVersionNeedNoTerminal) {
    test::TempDir dir;
    for (const char* program : {"tvsplit", "tvmerge", "tvstamp"}) {
        SCOPED_TRACE(program);
        Ran help = run_scripted(dir, program, {"--help"}, "");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program + " [OPTION]...", 0), 0u)
            << help.out;
        Ran version = run_scripted(dir, program, {"--version"}, "");
        EXPECT_EQ(version.status, 0);
        EXPECT_NE(version.out.find(" 5.26\n"), std::string::npos) << version.out;
        EXPECT_FALSE(test::exists(dir.file("TALLYVOL.DIR")));
    }
}

// 200 disks DISK0 ... DISK199 of one record each: more than an 80 x 25 screen
// shows (6 columns of 24).
std::string many_disks(const test::TempDir& dir) {
    bench::GeneratedShape g;
    g.disks = 200;
    g.subdirs_per_disk = 0;
    g.files_per_dir = 1;
    g.members_per_disk = 0;
    g.id_entries = false;
    g.standard = true;
    EXPECT_TRUE(bench::write_generated(dir.file("MANY.DIR"), g));
    return dir.file("MANY.DIR");
}

TEST(TvsplitScreen, MarksSortsPagesAndWrites) {
    test::TempDir dir;
    std::string in = many_disks(dir);
    SessionOptions o;
    o.cwd = dir.path();
    TmuxSession s(program_path("tvsplit"), {"NO.CNF", in, "ONE.DIR", "TWO.DIR"}, o);
    ASSERT_TRUE(s.wait_for("NO.CNF not found.")) << s.screen();
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Enter/edit input database file name or ESC:")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("output database number 1")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("output database number 2")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(
        s.wait_for("space - toggle mark, arrows or PgUp/PgDn - move, S - sort, W - write, "
                   "A - abort"))
        << s.screen();
    // By name: DISK0, DISK1, DISK10, DISK100 down the first column.
    std::vector<std::string> rows = s.rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].substr(0, 11), "DISK0      ");
    EXPECT_EQ(rows[3].substr(0, 11), "DISK100    ");
    EXPECT_EQ(rows[0].substr(13, 11), "DISK12     ");  // the second column: the 25th
    // Numeric order: DISK0, DISK1, DISK2 ...
    s.keys("s");
    ASSERT_TRUE(s.wait_for("3 = numeric volume name: 0")) << s.screen();
    s.type("3");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("DISK2 ")) << s.screen();
    s.settle();
    rows = s.rows();
    EXPECT_EQ(rows[2].substr(0, 11), "DISK2      ") << s.screen();
    // Mark DISK1, then the first disk of the second screenful (DISK144).
    s.keys("Down Space");
    s.keys("PgUp Home PgDn");
    ASSERT_TRUE(s.wait_for("DISK144")) << s.screen();
    s.keys("Space");
    s.keys("w");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(status)) << s.screen();
    EXPECT_EQ(status, 0);
    auto f = platform::open_file(dir.file("TWO.DIR"), platform::OpenMode::Read);
    ASSERT_TRUE(f);
    tools::RecordReader r(*f);
    tools::DbHeader h;
    ASSERT_EQ(r.read_header(h), tools::HeaderResult::Ok);
    ASSERT_EQ(h.disks, 2u);
    tools::StreamDisk d;
    ASSERT_TRUE(r.read_disk(d));
    EXPECT_STREQ(d.name, "DISK1      ");
    ASSERT_TRUE(r.read_disk(d));
    EXPECT_STREQ(d.name, "DISK144    ");
    EXPECT_EQ(header_of(dir.file("ONE.DIR")).disks, 198u);
}

}  // namespace
}  // namespace tv::e2e
