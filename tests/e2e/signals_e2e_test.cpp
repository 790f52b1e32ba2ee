// Signals sent to the real program in a real terminal: every one that ends it
// leaves the terminal as it was found, and a stop hands the terminal back until
// the program is continued, which then redraws its screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

// The program runs under a shell that reports its exit status, then records the
// terminal's modes with stty.
class ShellRun {
  public:
    ShellRun() {
        std::string command = "ulimit -c 0; \"$0\"; echo STATUS=$?; stty -a > " + stty_file() +
                              "; echo STTY-DONE; sleep 30";
        run_.session = std::make_unique<TmuxSession>(
            "/bin/sh", std::vector<std::string>{"-c", command, program_path("tallyvol")},
            SessionOptions{80, 25, run_.dir.path(), {}, ""});
    }
    void to_main_menu() {
        ASSERT_TRUE(s().wait_for("not found.")) << s().screen();
        s().keys("Space");
        ASSERT_TRUE(s().wait_for("database file name"));
        s().keys("Enter");
        ASSERT_TRUE(s().wait_for("default name updated"));
        s().keys("Space");
        ASSERT_TRUE(s().wait_for("Tallyvol Main Menu"));
        s().settle();
    }
    // The program itself, not the shell.
    void signal(int sig) {
        std::string pid = command_output("pgrep -P " + std::to_string(s().pid()) + " tallyvol");
        ASSERT_FALSE(pid.empty());
        ::kill(std::atoi(pid.c_str()), sig);
    }
    std::string stty_now() { return command_output("stty -a -F " + s().pane_tty()); }
    std::string stty_after() {
        std::ifstream in(stty_file());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string stty_file() { return run_.dir.file("stty.txt"); }
    TmuxSession& s() { return run_.s(); }

  private:
    TallyvolRun run_;
};

// Cooked input with echo and output processing, as a shell leaves the terminal.
void expect_cooked(const std::string& stty) {
    for (const char* off : {"-icanon", "-echo ", "-isig", "-opost", "-icrnl"})
        EXPECT_EQ(stty.find(off), std::string::npos) << off << "\n" << stty;
    EXPECT_NE(stty.find("icanon"), std::string::npos) << stty;
}

TEST(Signals, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
    const int signals[] = {SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                           SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGRTMIN + 3};
    for (int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        ShellRun run;
        run.to_main_menu();
        run.signal(sig);
        ASSERT_TRUE(run.s().wait_for("STTY-DONE")) << run.s().screen();
        EXPECT_NE(run.s().screen().find("STATUS=" + std::to_string(128 + sig)), std::string::npos)
            << run.s().screen();
        expect_cooked(run.stty_after());
        EXPECT_EQ(run.s().pane_flags().substr(0, 28), "cursor=1 alternate=0 mouse=0")
            << run.s().pane_flags();
    }
}

TEST(Signals, AStopHandsTheTerminalBackAndAContinueRedrawsTheMenu) {
    ShellRun run;
    run.to_main_menu();
    run.signal(SIGTSTP);
    bool left = false;
    for (int i = 0; i < 100 && !left; ++i, ::usleep(50 * 1000))
        left = run.s().pane_flags().find("alternate=0") != std::string::npos;
    EXPECT_TRUE(left) << run.s().pane_flags();
    expect_cooked(run.stty_now());
    EXPECT_EQ(run.s().screen().find("Tallyvol Main Menu"), std::string::npos);

    run.signal(SIGCONT);
    EXPECT_TRUE(run.s().wait_for("Tallyvol Main Menu")) << run.s().screen();
    EXPECT_NE(run.s().pane_flags().find("alternate=1"), std::string::npos);
    EXPECT_NE(run.stty_now().find("-icanon"), std::string::npos);
    // It still answers keys, and quits leaving the terminal as found.
    run.s().keys("C-q");
    ASSERT_TRUE(run.s().wait_for("STTY-DONE")) << run.s().screen();
    EXPECT_NE(run.s().screen().find("STATUS=0"), std::string::npos);
    expect_cooked(run.stty_after());
}

}  // namespace
}  // namespace tv::e2e
