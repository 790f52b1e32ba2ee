// Runs a program in a real terminal (a tmux pane of its own server), sends it keys
// and reads its screen.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tv::e2e {

// The build folder and the programs in it.
std::string program_path(const std::string& name);

struct SessionOptions {
    int width = 80, height = 25;
    std::string cwd;                         // working directory (default: a temp folder's)
    std::map<std::string, std::string> env;  // added to the environment
    std::string wrapper;                     // put before the program (e.g. "faketime 1992-06-01")
};

class TmuxSession {
  public:
    TmuxSession(const std::string& program, const std::vector<std::string>& args,
                const SessionOptions& options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names: "Enter", "Escape", "F1", "C-q", "M-a", "Up", "BSpace"...
    void keys(const std::string& names);
    // Literal text, typed as it is.
    void type(const std::string& text);

    // The screen as text, one line per row (trailing blanks removed).
    std::string screen() const;
    std::vector<std::string> rows() const;
    // Waits until the screen shows the text (or the time runs out): true when shown.
    bool wait_for(const std::string& text, int timeout_ms = 8000) const;
    // Until `then` is on the screen somewhere after `first`.
    bool wait_for_after(const std::string& first, const std::string& then,
                        int timeout_ms = 8000) const;
    // Waits until the screen has not changed for a moment.
    void settle(int quiet_ms = 300, int timeout_ms = 5000) const;

    // The program's process id (0 once it ended).
    int pid() const;
    // Waits for the program to end: true when it did; status receives its exit status,
    // or 128 + the number of the signal that ended it (as a shell gives it).
    bool wait_exit(int& status, int timeout_ms = 8000) const;
    // tmux's own view of the terminal modes after the program: whether the cursor is
    // shown, the alternate screen is left and mouse reporting is off.
    std::string pane_flags() const;
    // Gives the terminal window a new size (the program gets SIGWINCH).
    void resize(int width, int height) const;
    // Sends a signal to the program.
    void signal(int sig) const;
    // The pane's terminal device (for `stty -F` from outside while the program runs).
    std::string pane_tty() const;

  private:
    std::string tmux(const std::string& args) const;
    std::string socket_;
    std::string target_;
};

std::string shell_quote(const std::string& s);

}  // namespace tv::e2e
