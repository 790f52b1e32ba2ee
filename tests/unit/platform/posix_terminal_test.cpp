// The real terminal on a pseudo-terminal: a child process runs it, the test plays
// the user at the other end and reads what the child sends.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tv::platform {
namespace {

class PtyChild {
  public:
    // Runs body in a child process whose standard input and output are a new
    // 80x25 pseudo-terminal; body's result is the child's exit status.
    PtyChild(const std::function<int()>& body, const char* term = "xterm") {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("NO_COLOR");
            _exit(body());
        }
    }
    ~PtyChild() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0; }
    int master() const { return master_; }
    pid_t pid() const { return pid_; }

    void send(std::string_view bytes) {
        [[maybe_unused]] ssize_t ignored = write(master_, bytes.data(), bytes.size());
    }

    // Reads until the output holds text; false if it has not come within a
    // generous limit (a guard against a hang, not a measure of speed).
    bool wait_for(std::string_view text) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > give_up || !read_some(100)) return false;
        }
        return true;
    }

    // Waits for the child to end, reading what it still sends; its wait status.
    int end_status() {
        while (read_some(10000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    const std::string& output() const { return output_; }
    std::string output_since(std::string_view mark) const {
        const size_t at = output_.find(mark);
        return at == std::string::npos ? "" : output_.substr(at);
    }

  private:
    // False once the child's side is closed.
    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return true;
        char chunk[4096];
        const ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0) return false;  // EIO: the child closed the terminal
        output_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string output_;
};

// The stream is held until a wait for a key or a flush: the child then pauses
// without the terminal, so it sends its words at once.
void say(Terminal& t, const std::string& text) {
    t.console_control(text.data(), text.size());
    t.flush();
}

std::string hex(uint16_t key) {
    char s[8];
    std::snprintf(s, sizeof s, "%04x", key);
    return s;
}

bool input_is_raw() {
    termios m;
    if (tcgetattr(STDIN_FILENO, &m) != 0) return false;
    return (m.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
           (m.c_iflag & (IXON | IXOFF | ICRNL)) == 0 && (m.c_oflag & OPOST) != 0;
}

bool modes_are_cooked(int fd) {
    termios m;
    return tcgetattr(fd, &m) == 0 && (m.c_lflag & ICANON) && (m.c_lflag & ECHO) &&
           (m.c_lflag & ISIG) && (m.c_oflag & OPOST);
}

TEST(PosixTerminal, KeysArriveRawAndTheModesComeBack) {
    PtyChild child([] {
        std::unique_ptr<Terminal> t = make_posix_terminal();
        say(*t, input_is_raw() ? "input raw: yes\n" : "input raw: no\n");
        for (int i = 0; i < 6; ++i) {
            const std::optional<InputEvent> e = t->read_input(-1);
            say(*t, "key " + (e ? hex(e->key) : std::string("none")) + "\n");
        }
        t.reset();
        const char* back = modes_are_cooked(STDIN_FILENO) ? "restored\n" : "not restored\n";
        return write(STDOUT_FILENO, back, std::strlen(back)) > 0 ? 0 : 1;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("input raw: "));
    ASSERT_TRUE(child.wait_for("\n"));
    EXPECT_NE(child.output().find("input raw: yes"), std::string::npos) << child.output();

    // Ctrl-C, Ctrl-Z and Ctrl-S as bytes, an arrow key, and a lone Esc that is
    // only known as one after the wait.
    child.send("\x03\x1a\x13\033[A\033");
    ASSERT_TRUE(child.wait_for("key 001b")) << child.output();
    child.send("é");
    EXPECT_EQ(WEXITSTATUS(child.end_status()), 0);
    const std::string out = child.output();
    size_t at = 0;
    for (const char* expected :
         {"key 0003", "key 001a", "key 0013", "key 4800", "key 001b", "key 0082", "restored"}) {
        at = out.find(expected, at);
        EXPECT_NE(at, std::string::npos) << expected << " in " << out;
        if (at == std::string::npos) break;
    }
}

TEST(PosixTerminal, FrameOnTheAlternateScreenAndSigtermPutsTheTerminalBack) {
    PtyChild child([]() -> int {
        std::unique_ptr<Terminal> t = make_posix_terminal();
        const Cell cells[2] = {0x0700 | 'H', 0x0700 | 'i'};
        t->present(cells, 2, 1, 0, 0, Palette::Colour);
        t->set_mouse_reporting(true);
        say(*t, "ready\n");
        for (;;) pause();
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("ready"));
    const std::string before = child.output();
    EXPECT_NE(before.find("\033[?1049h"), std::string::npos);
    EXPECT_NE(before.find("Hi"), std::string::npos);
    EXPECT_NE(before.find("\033[?1003h\033[?1006h"), std::string::npos);

    kill(child.pid(), SIGTERM);
    const int status = child.end_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const std::string after = child.output_since("ready");
    for (const char* undo : {"\033[?1003l", "\033[0m", "\033[?25h", "\033[?1049l"}) {
        EXPECT_NE(after.find(undo), std::string::npos) << undo + 1;
    }
    EXPECT_TRUE(modes_are_cooked(child.master()));
}

TEST(PosixTerminal, ResizeRedrawsAtOnceWhileWaitingForAKey) {
    PtyChild child([] {
        std::unique_ptr<Terminal> t = make_posix_terminal();
        std::vector<Cell> cells(80 * 25, 0x0700 | ' ');
        t->present(cells.data(), 80, 25, 0, 0, Palette::Colour);
        say(*t, "waiting");
        return t->read_input(-1) ? 0 : 1;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("waiting"));
    winsize smaller{};
    smaller.ws_row = 20;
    smaller.ws_col = 70;
    ioctl(child.master(), TIOCSWINSZ, &smaller);  // the child gets SIGWINCH
    EXPECT_TRUE(child.wait_for("Terminal is 70x20; TALLYVOL needs 80x25")) << child.output();
    child.send("q");
    EXPECT_EQ(WEXITSTATUS(child.end_status()), 0);
}

// Looks that do not wait, made as fast as a listing makes them, see a key soon
// enough for a person to take it as at once.  A loaded machine may delay one
// try; a look that comes too seldom fails them all.
TEST(PosixTerminal, LooksWithoutWaitingSeeAKeyWithinFiftyMilliseconds) {
    using Clock = std::chrono::steady_clock;
    auto seen_after = []() -> double {
        PtyChild child([] {
            std::unique_ptr<Terminal> t = make_posix_terminal();
            say(*t, "looking");
            const auto give_up = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < give_up) {
                std::optional<InputEvent> e = t->read_input(0);
                if (!e || e->kind != InputEvent::Key) continue;
                const auto at = std::chrono::duration_cast<std::chrono::microseconds>(
                    Clock::now().time_since_epoch());
                say(*t, "seen " + std::to_string(at.count()) + " us");
                return 0;
            }
            return 1;
        });
        if (!child.started() || !child.wait_for("looking")) return -1;
        usleep(20 * 1000);  // well into the loop
        const auto sent =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
        child.send("k");
        if (!child.wait_for(" us")) return -1;
        const std::string out = child.output_since("seen ");
        return (std::stoll(out.substr(5)) - sent.count()) / 1000.0;
    };
    double best = -1;
    for (int attempt = 0; attempt < 3 && (best < 0 || best > 50); ++attempt) {
        const double ms = seen_after();
        ASSERT_GE(ms, 0) << "the key was never seen";
        if (best < 0 || ms < best) best = ms;
    }
    EXPECT_LE(best, 50.0);
}

TEST(PosixTerminal, RawOutputSuspendAndResume) {
    PtyChild child([] {
        std::unique_ptr<Terminal> t = make_posix_terminal();
        std::string report;
        bool raw = true;
        report += t->get_raw_output(raw) && !raw ? "cooked " : "? ";
        report += t->set_raw_output(true) && t->get_raw_output(raw) && raw ? "raw " : "? ";
        say(*t, report + "\nline\n");  // the stream adds the CR output processing no longer does
        t->suspend();
        report = modes_are_cooked(STDIN_FILENO) ? "suspended " : "? ";
        t->resume();
        report += input_is_raw() ? "? " : "resumed ";  // input raw again, output still raw
        termios m;
        report += tcgetattr(STDOUT_FILENO, &m) == 0 && !(m.c_oflag & OPOST) ? "opost-off " : "? ";
        report += t->is_screen() && t->has_mouse() && t->has_colour() ? "capable" : "?";
        say(*t, report + "\n");
        return 0;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(WEXITSTATUS(child.end_status()), 0);
    EXPECT_NE(child.output().find("cooked raw \r\nline\r\n"), std::string::npos) << child.output();
    EXPECT_NE(child.output().find("suspended resumed opost-off capable"), std::string::npos)
        << child.output();
}

TEST(PosixTerminal, DumbTerminalHasNoMouseAndNoColour) {
    PtyChild child(
        [] {
            std::unique_ptr<Terminal> t = make_posix_terminal();
            say(*t, t->has_mouse() || t->has_colour() ? "capable\n" : "dumb\n");
            return 0;
        },
        "dumb");
    ASSERT_TRUE(child.started());
    EXPECT_EQ(WEXITSTATUS(child.end_status()), 0);
    EXPECT_NE(child.output().find("dumb"), std::string::npos) << child.output();
}

}  // namespace
}  // namespace tv::platform
