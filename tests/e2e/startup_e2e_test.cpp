// Start-up in a real terminal: files named on the command line, a first start in
// an empty folder, and the date check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/file.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// The shell's command -v looks the tool up without running it, and status 0 means it was found.
// The name goes into the command unquoted, so it has to be one plain word.
bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

// The files are made by this process and then read by the program in the terminal. MY.CNF and
// MY.DIR sit in the run's folder, where start also places the program, so the arguments need no
// path. One file on one disk is written, and the statistics screen must count exactly those.
TEST(StartUp, NamedConfigurationAndDatabaseLoadWithoutAQuestion) {
    TallyvolRun run;
    test::use_headless();
    apply_setting_defaults();
    settings().paper_length = 72;
    write_default_configuration(run.dir.file("MY.CNF"));
    test::make_tables(50, 10, 5);
    int d = test::add_test_disk("SAMPLE");
    test::add_test_file(d, 0, "README", "TXT", 1234);
    auto f = platform::open_file(run.dir.file("MY.DIR"), platform::OpenMode::Write);
    // The order of the chain matters: the file is dereferenced only if it opened, and the result
    // of closing counts as well. It has to be closed before the program starts and reads it.
    ASSERT_TRUE(f && write_catalog(*f) && f->close());

    run.start({"MY", "="});
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    run.s().keys("d");  // "Display statistics"
    ASSERT_TRUE(run.s().wait_for("Current database name")) << run.s().screen();
    std::string screen = run.s().screen();
    EXPECT_NE(screen.find("1  files"), std::string::npos) << screen;
    EXPECT_NE(screen.find("1  disks"), std::string::npos);
    EXPECT_NE(screen.find(run.dir.file("MY.DIR")), std::string::npos);
    run.s().keys("C-q");
    // wait_exit leaves status alone when it times out, so -1 makes the check for 0 fail too.
    int status = -1;
    EXPECT_TRUE(run.s().wait_exit(status));
    EXPECT_EQ(status, 0);
}

// Both messages must name the full path in the temporary folder. Space dismisses the notice about
// the configuration, and Escape turns down the offered database name, which must still lead to the
// main menu, with nothing loaded.
TEST(StartUp, AFirstStartInAnEmptyFolderSaysWhatIsMissingAndAsks) {
    TallyvolRun run;
    run.start({});
    ASSERT_TRUE(run.s().wait_for("TALLYVOL disk indexing program version 5.26 - February 7, 1993"));
    ASSERT_TRUE(
        run.s().wait_for("Configuration file " + run.dir.file("TALLYVOL.CNF") + " not found."));
    run.s().keys("Space");
    ASSERT_TRUE(run.s().wait_for("Enter/edit input database file name, TAB popup, or ESC:"));
    EXPECT_TRUE(run.s().wait_for(run.dir.file("TALLYVOL.DIR")));
    run.s().keys("Escape");
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu"));
    EXPECT_TRUE(run.s().wait_for("No database loaded"));
}

TEST(StartUp, AClockBefore1993IsQuestionedAndNoEndsTheProgram) {
    if (!have("faketime")) GTEST_SKIP() << "faketime is not installed";
    TallyvolRun run;
    SessionOptions options;
    // The wrapper is placed before the program's quoted path without quoting of its own, so the
    // shell that runs the command splits it into faketime and its date.
    options.wrapper = "faketime '1992-06-01 12:00:00'";
#if defined(__SANITIZE_ADDRESS__)
    // faketime's library is preloaded before the address sanitizer's, which then
    // would refuse to start; it works behind it all the same.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already in the environment are kept in front, joined by a colon: "a=1" becomes
    // "a=1:verify_asan_link_order=0", while an unset or empty variable gives the new option alone.
    options.env["ASAN_OPTIONS"] =
        std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
#endif
    run.start({}, options);
    ASSERT_TRUE(run.s().wait_for("You have not initialized the date properly."))
        << run.s().screen();
    EXPECT_TRUE(run.s().wait_for("Do you want to continue? N"));
    // Enter alone accepts the N already shown in the question. Declining is an ordinary end, hence
    // status 0.
    run.s().keys("Enter");
    int status = -1;
    ASSERT_TRUE(run.s().wait_exit(status));
    EXPECT_EQ(status, 0);
}

TEST(StartUp, HelpVersionAndBadOptionsNeedNoTerminal) {
    // Runs the program through a pipe with its input at /dev/null and both output streams merged,
    // so a message is found whichever stream it went to. The arguments are not quoted: the shell
    // splits "--drive 7=/tmp" into two.
    auto run = [](const std::string& args, int& status) {
        std::string out;
        FILE* p =
            ::popen((program_path("tallyvol") + " " + args + " 2>&1 </dev/null").c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        // All output has been read by now. pclose waits for the end of the command and returns a
        // wait status, from which the exit code is taken; -1 stands for a command that could not
        // be started.
        status = p ? WEXITSTATUS(::pclose(p)) : -1;
        return out;
    };
    int status = -1;
    EXPECT_NE(run("--help", status).find("--drive X=PATH"), std::string::npos);
    EXPECT_EQ(status, 0);
    // The comparison is for equality, so one extra line on either stream would fail it.
    EXPECT_EQ(run("--version", status), "TALLYVOL 5.26\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(run("--drive 7=/tmp", status).find("--drive takes X=PATH"), std::string::npos);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace tv::e2e

namespace tv::e2e {
namespace {

TEST(StartUp, AVanishedCurrentDirectoryGivesTheBareDefaultNames) {
    TallyvolRun run;
    // The shell enters a folder, removes it and then becomes the program through exec, which so
    // inherits a current directory that no longer exists. "$0" is the argument after the command
    // text, the program's path. The session is built here because start only runs the program
    // directly.
    std::string command = "mkdir gone && cd gone && rmdir ../gone && exec \"$0\"";
    run.session = std::make_unique<TmuxSession>(
        "/bin/sh", std::vector<std::string>{"-c", command, program_path("tallyvol")},
        SessionOptions{80, 25, run.dir.path(), {}, ""});
    ASSERT_TRUE(run.s().wait_for("Unable to determine current working directory"))
        << run.s().screen();
    run.s().keys("Space");
    // The name stands without a folder here, unlike in the first-start test, where the same
    // message carries the full path.
    EXPECT_TRUE(run.s().wait_for("Configuration file TALLYVOL.CNF not found.")) << run.s().screen();
}

}  // namespace
}  // namespace tv::e2e

namespace tv::e2e {
namespace {

// A configuration file in the run's folder whose longest comment is 10 characters,
// and a database whose one comment is longer.
void write_long_comment_files(TallyvolRun& run) {
    test::use_headless();
    apply_setting_defaults();
    // The limit of 10 goes into the configuration file, while the comment stored below has 40
    // characters, so loading the two together has something to truncate.
    settings().max_comment_length = 10;
    write_default_configuration(run.dir.file("MY.CNF"));
    test::make_tables(50, 10, 5);
    int d = test::add_test_disk("SAMPLE");
    test::add_test_file(d, 0, "README", "TXT", 1234, dos_date(1993, 3, 3), dos_time(14, 5, 30),
                        "A comment far longer than ten characters");
    auto f = platform::open_file(run.dir.file("MY.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
    reset_catalog();
}

TEST(StartUp, TheBannerIsOnScreenDuringThePauseBeforeTheConfigurationIsRead) {
    TallyvolRun run;
    write_long_comment_files(run);
    // The two waits must stay in this order, since the banner is gone once the later message
    // appears. wait_for looks again after every 50 ms, often enough to catch a banner that stays
    // for a second.
    run.start({"MY", "="});
    // The pause holds the banner for one to two seconds; the configuration read
    // then clears the screen.
    EXPECT_TRUE(run.s().wait_for("TALLYVOL disk indexing program version 5.26", 2500))
        << run.s().screen();
    EXPECT_TRUE(run.s().wait_for("Configuration initialized from file")) << run.s().screen();
}

TEST(StartUp, TheTruncationWarningComesBelowTheCompletedLoad) {
    TallyvolRun run;
    write_long_comment_files(run);
    run.start({"MY", "="});
    const std::string warning = "Warning, long comment(s) were found and truncated - hit any key";
    ASSERT_TRUE(run.s().wait_for(warning)) << run.s().screen();
    EXPECT_TRUE(run.s().wait_for("Database load completed")) << run.s().screen();
    run.s().keys("Space");
    ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    // Loaded again below the menu box, the completion line ends on the last row.
    run.s().keys("g");
    ASSERT_TRUE(run.s().wait_for("Merge with in-memory database?")) << run.s().screen();
    // The merge is declined, so the same file is loaded afresh; Enter then takes the file name as
    // offered.
    run.s().keys("n");
    ASSERT_TRUE(run.s().wait_for("input database file name")) << run.s().screen();
    run.s().keys("Enter");
    ASSERT_TRUE(run.s().wait_for(warning)) << run.s().screen();
    std::vector<std::string> rows = run.s().rows();
    ASSERT_EQ(rows.size(), 25u);
    // Rows count from 0, so 23 and 24 are the last two of 25. Whole rows are compared, so remains
    // of other text beside either message would fail.
    EXPECT_EQ(rows[23], "Database load completed") << run.s().screen();
    EXPECT_EQ(rows[24], warning) << run.s().screen();
}

}  // namespace
}  // namespace tv::e2e
