// TALLYVOL/Extended as it is run: the banner and the size limits in a real
// terminal; a catalogue of 100,000 files indexed from host folders, saved in the
// extended variant, loaded, selected, sorted and listed, split and merged by the
// companion programs; the standard edition refusing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"
#include "tallyvol_run.h"
#include "tmux_session.h"
#include "tools/common/record_stream.h"

namespace tv::e2e {
namespace {

constexpr int kFolders = 250, kFilesPerFolder = 200;  // per disk: 50,000 files

// A disk of empty files: folders D000 ... D249 of 200 files each, the files
// F0000000.DAT ... F0049999.DAT in order (file i in folder i / 200).
void make_disk(const std::string& root) {
    char name[64];
    for (int d = 0; d < kFolders; ++d) {
        std::snprintf(name, sizeof name, "/D%03d", d);
        const std::string folder = root + name;
        std::filesystem::create_directories(folder);
        for (int f = d * kFilesPerFolder; f < (d + 1) * kFilesPerFolder; ++f) {
            std::snprintf(name, sizeof name, "/F%07d.DAT", f);
            int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0) << folder + name;
            close(fd);
        }
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

tools::DbHeader header_of(const std::string& path) {
    tools::DbHeader h;
    auto f = platform::open_file(path, platform::OpenMode::Read);
    EXPECT_TRUE(f) << path;
    if (f) {
        tools::RecordReader r(*f);
        EXPECT_EQ(r.read_header(h), tools::HeaderResult::Ok) << path;
    }
    return h;
}

// A companion program with its answers on standard input, no terminal.
int run_tool(const test::TempDir& dir, const std::string& program,
             const std::vector<std::string>& args, const std::string& input, std::string& out) {
    test::write_bytes(dir.file("answers.txt"), input);
    std::string cmd = "cd " + shell_quote(dir.path()) + " && " + shell_quote(program_path(program));
    for (const auto& a : args) cmd += " " + shell_quote(a);
    cmd += " <answers.txt >tool.txt 2>&1";
    int raw = std::system(cmd.c_str());
    out = test::read_bytes(dir.file("tool.txt"));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ExtendedEdition, TheBannerAndTheSizeLimitsInARealTerminal) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        const char* edition_line;
    } cases[] = {
        {{}, {}, "Standard version for most MS/PC-DOS machines"},
        {{"--extended"}, {}, "TALLYVOL/Extended version for large catalogues"},
        {{}, {{"TVLEXTENDED", "1"}}, "TALLYVOL/Extended version for large catalogues"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition_line);
        TallyvolRun run;
        SessionOptions o;
        o.env = c.env;
        run.start(c.args, o);
        ASSERT_TRUE(run.s().wait_for(c.edition_line)) << run.s().screen();
        EXPECT_NE(run.s().screen().find("TALLYVOL disk indexing program version 5.26"),
                  std::string::npos);
        run.s().keys("C-c");
    }

    TallyvolRun run;
    SessionOptions o;
    o.env = {{"TVLEXTENDED", "1"}};
    run.start_to_main_menu(o);
    run.s().type("oz");
    ASSERT_TRUE(run.s().wait_for("Database size limits")) << run.s().screen();
    run.s().type("F");
    run.s().type("10000000");
    run.s().keys("Enter");
    run.s().type("M");
    ASSERT_TRUE(run.s().wait_for("(10000000 max)")) << run.s().screen();
}

class ExtendedCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        // Room for both disks, no .ID entries, the listing by name descending and
        // then by disk.
        test::use_headless();
        apply_setting_defaults();
        Settings& s = settings();
        s.max_files = 200000;
        s.max_subdirs = 1000;
        s.max_disks = 10;
        s.make_id_entries = 0;
        std::snprintf(s.sort_keys, sizeof s.sort_keys, "-1,3");
        write_default_configuration(dir.file("BIG.CNF"));
    }
    ScriptedRun tallyvol(std::vector<std::string> args) { return run_scripted_tallyvol(dir, args); }
    ScriptedRun index(const char* disk, bool extended = true) {
        std::vector<std::string> args = {
            "--drive", "A=" + dir.file(disk), "--index", "A", "--save", "BIG.CNF", "BIG.DIR"};
        if (extended) args.insert(args.begin(), "--extended");
        return tallyvol(args);
    }
    test::TempDir dir;
};

TEST_F(ExtendedCatalogue, IndexedSavedLoadedListedSplitAndMerged) {
    make_disk(dir.file("ALPHA"));
    make_disk(dir.file("BETA"));
    // The first disk alone passes the standard limits: the extended variant.
    ScriptedRun first = index("ALPHA");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, first.out.find(',')), "ALPHA: 50000 files");
    EXPECT_EQ(test::read_bytes(dir.file("BIG.DIR")).substr(0, 9), "TVEXTEND\n");
    // Loaded from an extended file, saved extended again.
    ScriptedRun second = index("BETA");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out.substr(0, second.out.find(',')), "BETA: 50000 files");
    tools::DbHeader big = header_of(dir.file("BIG.DIR"));
    EXPECT_FALSE(big.standard);
    EXPECT_EQ(big.disks, 2u);
    EXPECT_EQ(big.subdirs, 1u + 2 * kFolders);
    EXPECT_EQ(big.files, 100000u);

    // Every file, and a selection sorted by name descending, then by disk.
    ScriptedRun all = tallyvol({"--extended", "--export", "--find", "*.*", "BIG.CNF", "BIG.DIR"});
    ASSERT_EQ(all.status, 0) << all.err;
    std::vector<std::string> every = lines_of(all.out);
    ASSERT_EQ(every.size(), 100000u);
    ScriptedRun some =
        tallyvol({"--extended", "--export", "--find", "F00499*.*", "BIG.CNF", "BIG.DIR"});
    ASSERT_EQ(some.status, 0) << some.err;
    std::vector<std::string> sorted = lines_of(some.out);
    ASSERT_EQ(sorted.size(), 200u);
    EXPECT_EQ(sorted[0].substr(0, 15), "F0049999,DAT,0,");
    EXPECT_NE(sorted[0].find(",\"ALPHA      \",\\D249,,,"), std::string::npos) << sorted[0];
    EXPECT_EQ(sorted[1].substr(0, 9), "F0049999,");
    EXPECT_NE(sorted[1].find("\"BETA       \",\\D249"), std::string::npos) << sorted[1];
    EXPECT_EQ(sorted.back().substr(0, 9), "F0049900,");
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i - 1].substr(0, 8), sorted[i].substr(0, 8)) << i;

    // The standard edition refuses the file and says how to load it.
    {
        TallyvolRun standard;
        standard.start({"--no-pause", dir.file("BIG.CNF"), dir.file("BIG.DIR")});
        ASSERT_TRUE(standard.s().wait_for("This database requires TALLYVOL/Extended"))
            << standard.s().screen();
        EXPECT_TRUE(standard.s().wait_for("--extended")) << standard.s().screen();
    }

    // TVSPLIT: the first disk marked goes to the second output; both stay extended.
    std::string out;
    ASSERT_EQ(
        run_tool(dir, "tvsplit", {"NO.CNF", "BIG.DIR", "ONE.DIR", "TWO.DIR"}, "\n\n\n W\n", out), 0)
        << out;
    tools::DbHeader one = header_of(dir.file("ONE.DIR")), two = header_of(dir.file("TWO.DIR"));
    EXPECT_EQ(one.disks, 1u);
    EXPECT_EQ(two.disks, 1u);
    EXPECT_EQ(one.files + two.files, 100000u);
    EXPECT_FALSE(one.standard);
    // TVMERGE: two extended inputs too large for the standard variant, no question.
    ASSERT_EQ(
        run_tool(dir, "tvmerge", {"NO.CNF", "ONE.DIR", "TWO.DIR", "MERGED.DIR", "-", "-"}, "", out),
        0)
        << out;
    tools::DbHeader merged = header_of(dir.file("MERGED.DIR"));
    EXPECT_FALSE(merged.standard);
    EXPECT_EQ(merged.files, 100000u);
    // The merged catalogue holds every file the indexed one did.
    ScriptedRun again =
        tallyvol({"--extended", "--export", "--find", "*.*", "BIG.CNF", "MERGED.DIR"});
    ASSERT_EQ(again.status, 0) << again.err;
    std::vector<std::string> merged_lines = lines_of(again.out);
    std::sort(every.begin(), every.end());
    std::sort(merged_lines.begin(), merged_lines.end());
    EXPECT_TRUE(merged_lines == every);
}

TEST_F(ExtendedCatalogue, ACatalogueThatFitsIsSavedStandard) {
    std::filesystem::create_directories(dir.file("SMALL/SUB"));
    test::write_bytes(dir.file("SMALL/SUB/A.TXT"), "a");
    ScriptedRun r = index("SMALL");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::read_bytes(dir.file("BIG.DIR")).substr(0, 9), "TALLYVOL\n");
    // The standard edition loads it.
    ScriptedRun listed = tallyvol({"--find", "a.txt", "BIG.CNF", "BIG.DIR"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out.substr(0, 12), "A        TXT") << listed.out;
}

}  // namespace
}  // namespace tv::e2e
