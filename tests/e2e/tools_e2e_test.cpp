// The companion programs as they are run: in a real terminal (the marking screen
// of TVSPLIT), and from a script, with standard input a file and standard
// output a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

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

// TVSPLIT without a configuration: past the notice, taking the input and both
// output names as given, up to the marking screen.
void accept_split_names(TmuxSession& s) {
    ASSERT_TRUE(s.wait_for("NO.CNF not found.")) << s.screen();
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Enter/edit input database file name or ESC:")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("output database number 1")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("output database number 2")) << s.screen();
    s.keys("Enter");
}

TEST(TvsplitScreen, MarksSortsPagesAndWrites) {
    test::TempDir dir;
    std::string in = many_disks(dir);
    SessionOptions o;
    o.cwd = dir.path();
    TmuxSession s(program_path("tvsplit"), {"NO.CNF", in, "ONE.DIR", "TWO.DIR"}, o);
    ASSERT_NO_FATAL_FAILURE(accept_split_names(s));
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

// A database fed to a program through a named pipe: the first part at once, the
// rest only when release() is called, so that the program is known to be in the
// middle of its copy meanwhile.  A reader that went away ends the feeding.
class PipeFeeder {
  public:
    PipeFeeder(const std::string& fifo, std::string bytes, size_t first)
        : fifo_(fifo), bytes_(std::move(bytes)), first_(first) {
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        ::signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this, fifo] {
            int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            bool ok = !stop_ && put(fd, 0, first_);
            while (ok && !released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (ok && !stop_) put(fd, first_, bytes_.size());
            ::close(fd);
            done_ = true;
        });
    }
    ~PipeFeeder() {
        stop_ = true;
        released_ = true;
        // A program that never opened the pipe leaves the feeder waiting in open(),
        // one that ended leaves it in a write to this reader: drain until it ends.
        int unblock = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        char drain[65536];
        while (!done_) {
            if (unblock >= 0 && ::read(unblock, drain, sizeof drain) > 0) continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
        if (unblock >= 0) ::close(unblock);
    }
    void release() { released_ = true; }

  private:
    bool put(int fd, size_t from, size_t to) {
        while (from < to && !stop_) {
            ssize_t n = ::write(fd, bytes_.data() + from, to - from);
            if (n <= 0) return false;
            from += static_cast<size_t>(n);
        }
        return true;
    }
    std::string fifo_, bytes_;
    size_t first_;
    std::atomic<bool> released_{false}, stop_{false}, done_{false};
    std::thread thread_;
};

// 200,000 records in 100 disks, extended and without .ID entries: far more than
// the copy reads between two looks at the keyboard.
std::string long_database(const test::TempDir& dir) {
    bench::GeneratedShape g;
    g.disks = 100;
    g.subdirs_per_disk = 9;
    g.files_per_dir = 200;
    g.id_entries = false;
    EXPECT_TRUE(bench::write_generated(dir.file("LONG.DIR"), g));
    return test::read_bytes(dir.file("LONG.DIR"));
}

bool wait_for_text(const std::string& file, const std::string& text) {
    for (int i = 0; i < 800; ++i, ::usleep(10 * 1000))
        if (test::read_bytes(file).find(text) != std::string::npos) return true;
    return false;
}

// The output of an interrupted copy: the header and what was copied before the
// interruption, less than the whole.
void expect_partial(const std::string& path, size_t whole) {
    std::string out = test::read_bytes(path);
    EXPECT_EQ(out.rfind("TVEXTEND\n5.26\n", 0), 0u) << path;
    EXPECT_LT(out.size(), whole) << path;
}

TEST(ToolsInterrupted, SigintStopsTheCopyOfAScriptedRun) {
    test::TempDir dir;
    std::string db = long_database(dir);
    PipeFeeder feed(dir.file("IN.DIR"), db, 64 * 1024);
    test::write_bytes(dir.file("script.txt"), "\n");
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) _exit(126);
        int in = ::open("script.txt", O_RDONLY);
        int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        std::string program = program_path("tvstamp");
        ::execl(program.c_str(), program.c_str(), "NO.CNF", "IN.DIR", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    bool writing = wait_for_text(dir.file("out.txt"), "Writing to ");
    ::kill(pid, SIGINT);
    feed.release();
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(writing) << test::read_bytes(dir.file("out.txt"));
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::string out = test::read_bytes(dir.file("out.txt"));
    EXPECT_NE(out.find("Aborting, output file " + dir.file("ID-ADDED.DIR") + " is incomplete"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("** Done **"), std::string::npos) << out;
    expect_partial(dir.file("ID-ADDED.DIR"), db.size());
}

TEST(ToolsInterrupted, CtrlCInTheTerminalStopsTheSplit) {
    test::TempDir dir;
    std::string db = long_database(dir);
    PipeFeeder feed(dir.file("IN.DIR"), db, 64 * 1024);
    SessionOptions o;
    o.cwd = dir.path();
    TmuxSession s(program_path("tvsplit"), {"NO.CNF", "IN.DIR", "ONE.DIR", "TWO.DIR"}, o);
    ASSERT_NO_FATAL_FAILURE(accept_split_names(s));
    ASSERT_TRUE(s.wait_for("W - write")) << s.screen();
    s.keys("Space w");
    ASSERT_TRUE(s.wait_for("Writing...")) << s.screen();
    s.keys("C-c");
    // The key reaches the program's terminal a moment after tmux takes it; the rest
    // of the input then copies in milliseconds, so hold it back until the key is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    feed.release();
    ASSERT_TRUE(s.wait_for("are incomplete")) << s.screen();
    // The message wraps at the screen's edge after the first name.
    EXPECT_NE(s.screen().find("Aborting, output files " + dir.file("ONE.DIR") + " and "),
              std::string::npos)
        << s.screen();
    EXPECT_NE(s.screen().find("TWO.DIR are incomplete"), std::string::npos) << s.screen();
    s.keys("Space");  // the message waits for a key
    int status = -1;
    ASSERT_TRUE(s.wait_exit(status)) << s.screen();
    EXPECT_EQ(status, 1);
    for (const char* out : {"ONE.DIR", "TWO.DIR"}) expect_partial(dir.file(out), db.size());
}

}  // namespace
}  // namespace tv::e2e
