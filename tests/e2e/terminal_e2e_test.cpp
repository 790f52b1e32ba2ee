// The real program in a real terminal: box characters, key decoding, idling,
// Ctrl-C, and the terminal left as it was found.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// Returns the user plus system time the process has used, in clock ticks, from /proc. The process
// must exist, as an empty read offers no field to start from.
long cpu_ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold blanks or
    // parentheses, so counting starts after the last one. From "42 (a b) S 1" this leaves "S 1",
    // whose first word is field 3; hence the loop starts at 3 and finds user time at 14 and system
    // time at 15.
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    return utime + stime;
}

TEST(Terminal, MainMenuShowsBoxCharactersIdlesAndSurvivesCtrlC) {
    TallyvolRun run;
    run.start_to_main_menu();
    std::string screen = run.s().screen();
    EXPECT_NE(screen.find("╔═══"), std::string::npos) << screen;
    EXPECT_NE(screen.find("═╗"), std::string::npos);
    EXPECT_NE(screen.find("║ Major functions"), std::string::npos);
    EXPECT_NE(screen.find("╚═══"), std::string::npos);

    int pid = run.s().pid();
    ASSERT_GT(pid, 0);
    // Drawing has to be over before the first reading, or its CPU time would count as idling.
    run.s().settle();
    long before = cpu_ticks(pid);
    ::usleep(1500 * 1000);
    // One tick is allowed for the 1.5 seconds; at the usual 100 ticks a second that is 10 ms. A
    // loop that polls without sleeping would use far more.
    EXPECT_LE(cpu_ticks(pid) - before, 1) << "the idle program used CPU time";

    run.s().keys("C-c");
    run.s().settle();
    // The pane outlives its program, but pid() returns 0 once the pane is dead, so an equal number
    // means that the same process is still running.
    EXPECT_EQ(run.s().pid(), pid);
    EXPECT_NE(run.s().screen().find("Tallyvol Main Menu"), std::string::npos);
}

TEST(Terminal, DecodesFunctionKeysAltLettersCtrlArrowsAndEsc) {
    TallyvolRun run;
    run.start({"--keys"});
    ASSERT_TRUE(run.s().wait_for("Esc twice leaves"));
    // Keys without a character of their own have 00 in the low byte, as F1 does with 3B00h. The
    // others carry the character there: Ctrl-S is 0013h, decimal 19, s being the 19th letter.
    struct Key {
        const char* tmux_name;
        const char* code;
    } keys[] = {
        {"F1", "3B00h"},   {"F2", "3C00h"},     {"F3", "3D00h"},      {"F4", "3E00h"},
        {"F5", "3F00h"},   {"F6", "4000h"},     {"F7", "4100h"},      {"F8", "4200h"},
        {"F9", "4300h"},   {"F10", "4400h"},    {"M-a", "1E00h"},     {"M-q", "1000h"},
        {"M-z", "2C00h"},  {"C-Left", "7300h"}, {"C-Right", "7400h"}, {"C-End", "7500h"},
        {"Home", "4700h"}, {"PPage", "4900h"},  {"NPage", "5100h"},   {"DC", "5300h"},
        {"IC", "5200h"},   {"Up", "4800h"},     {"BSpace", "0008h"},  {"C-s", "0013h"},
        {"C-c", "0003h"},  {"C-z", "001Ah"},
    };
    // The codes in the table all differ, so a match cannot come from an earlier key's line still
    // on the screen. EXPECT lets the remaining keys be tried after a failure.
    for (const Key& k : keys) {
        run.s().keys(k.tmux_name);
        EXPECT_TRUE(run.s().wait_for(std::string("key ") + k.code, 3000)) << k.tmux_name << "\n"
                                                                          << run.s().screen();
    }
    // A lone Esc is a key of its own after a short wait.
    run.s().keys("Escape");
    EXPECT_TRUE(run.s().wait_for("key 001Bh", 3000));
    // The letter keeps the Esc before it from pairing with the next one, as two in a row leave. It
    // must also read as plain 0061h; joined to that Esc it would be Alt+A, 1E00h.
    run.s().keys("a");
    EXPECT_TRUE(run.s().wait_for("key 0061h", 3000));
    run.s().keys("Escape");
    ::usleep(200 * 1000);
    run.s().keys("Escape");
    int status = -1;
    EXPECT_TRUE(run.s().wait_exit(status));
    EXPECT_EQ(status, 0);
}

// The terminal after the program: cooked mode with echo, cursor shown, normal
// screen, mouse reporting off.
void expect_terminal_restored(TallyvolRun& run, const std::string& stty_file) {
    // The shell prints this marker only after stty has finished, so the file is complete when it
    // is read.
    ASSERT_TRUE(run.s().wait_for("STTY-DONE"));
    std::ifstream in(stty_file);
    std::string stty((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stty writes a minus before a mode that is off. The blank after "-echo" keeps other modes
    // that begin the same way, such as -echonl, from matching.
    for (const char* off : {"-icanon", "-echo ", "-isig", "-opost", "-icrnl"})
        EXPECT_EQ(stty.find(off), std::string::npos) << off << "\n" << stty;
    // The loop above also passes on an empty text; this line shows that stty did report its modes.
    EXPECT_NE(stty.find("icanon"), std::string::npos) << stty;
    // The expected text is 28 characters long, and the cut drops the line end that tmux adds.
    EXPECT_EQ(run.s().pane_flags().substr(0, 28), "cursor=1 alternate=0 mouse=0")
        << run.s().pane_flags();
}

TEST(Terminal, LeavesTheTerminalAsFoundAfterQuitAndAfterSigterm) {
    for (bool by_signal : {false, true}) {
        TallyvolRun run;
        std::string stty_file = run.dir.file("stty.txt");
        // The shell outlives the program and so can record the terminal's modes after it. The
        // sleep keeps the shell, and with it the terminal, in place while the checks run.
        std::string command = "\"$0\" ; stty -a > " + stty_file + "; echo STTY-DONE; sleep 30";
        run.session = std::make_unique<TmuxSession>(
            "/bin/sh", std::vector<std::string>{"-c", command, program_path("tallyvol")},
            SessionOptions{80, 25, run.dir.path(), {}, ""});
        ASSERT_TRUE(run.s().wait_for("not found.")) << run.s().screen();
        run.s().keys("Space");
        ASSERT_TRUE(run.s().wait_for("database file name"));
        run.s().keys("Enter");
        ASSERT_TRUE(run.s().wait_for("default name updated"));
        run.s().keys("Space");
        ASSERT_TRUE(run.s().wait_for("Tallyvol Main Menu"));
        if (by_signal) {
            // The program runs under the shell: signal it, not the shell.
            std::string pids;
            // pid() gives the pane's process, here the shell, so the program is looked up among
            // its children. Only the first line of the answer is used.
            FILE* p = ::popen(
                ("pgrep -f -P " + std::to_string(run.s().pid()) + " tallyvol").c_str(), "r");
            char buf[64] = {};
            if (p && std::fgets(buf, sizeof buf, p)) pids = buf;
            if (p) ::pclose(p);
            ASSERT_FALSE(pids.empty());
            ::kill(std::atoi(pids.c_str()), SIGTERM);
        } else {
            run.s().keys("C-q");
        }
        expect_terminal_restored(run, stty_file);
    }
}

}  // namespace
}  // namespace tv::e2e
