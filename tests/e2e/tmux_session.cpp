#include "tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tv::e2e {
namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run: " + command);
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int counter = 0;

}  // namespace

std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string program_path(const std::string& name) {
    return std::string(TV_BUILD_DIR) + "/" + name;
}

TmuxSession::TmuxSession(const std::string& program, const std::vector<std::string>& args,
                         const SessionOptions& options) {
    socket_ = "tallyvol-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    target_ = "main";
    std::string command = "env LANG=C.UTF-8 LC_ALL=C.UTF-8";
    for (const auto& [k, v] : options.env) command += " " + shell_quote(k + "=" + v);
    if (!options.wrapper.empty()) command += " " + options.wrapper;
    command += " " + shell_quote(program);
    for (const std::string& a : args) command += " " + shell_quote(a);
    std::string cwd = options.cwd.empty() ? "/tmp" : options.cwd;
    // The pane stays after the program ends, so that its last screen and its exit
    // status can be read; set before the program starts, however fast it ends.
    tmux(
        "-f /dev/null start-server \\; set-option -g remain-on-exit on \\; set-option -g "
        "exit-empty off \\; "
        "new-session -d -s " +
        target_ + " -x " + std::to_string(options.width) + " -y " + std::to_string(options.height) +
        " -c " + shell_quote(cwd) + " " + shell_quote(command));
}

TmuxSession::~TmuxSession() {
    tmux("kill-server");
}

void TmuxSession::resize(int width, int height) const {
    tmux("resize-window -t " + target_ + " -x " + std::to_string(width) + " -y " +
         std::to_string(height));
}

std::string TmuxSession::tmux(const std::string& args) const {
    return run("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::keys(const std::string& names) {
    tmux("send-keys -t " + target_ + " " + names);
    // An Esc followed at once by a letter reads as Alt+letter: give the program
    // the time in which it decides that an Esc stands alone.
    if (names.find("Escape") != std::string::npos) sleep_ms(150);
}

void TmuxSession::type(const std::string& text) {
    tmux("send-keys -t " + target_ + " -l -- " + shell_quote(text));
}

std::string TmuxSession::screen() const {
    return tmux("capture-pane -p -t " + target_);
}

std::vector<std::string> TmuxSession::rows() const {
    std::vector<std::string> out;
    std::istringstream in(screen());
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

bool TmuxSession::wait_for(const std::string& text, int timeout_ms) const {
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        if (screen().find(text) != std::string::npos) return true;
        sleep_ms(50);
    }
    return false;
}

bool TmuxSession::wait_for_after(const std::string& first, const std::string& then,
                                 int timeout_ms) const {
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        std::string now = screen();
        size_t at = now.find(first);
        if (at != std::string::npos && now.find(then, at + first.size()) != std::string::npos)
            return true;
        sleep_ms(50);
    }
    return false;
}

void TmuxSession::settle(int quiet_ms, int timeout_ms) const {
    std::string last = screen();
    int quiet = 0;
    for (int waited = 0; waited < timeout_ms && quiet < quiet_ms; waited += 50) {
        sleep_ms(50);
        std::string now = screen();
        quiet = now == last ? quiet + 50 : 0;
        last = now;
    }
}

int TmuxSession::pid() const {
    std::string dead = tmux("display-message -p -t " + target_ + " '#{pane_dead}'");
    if (dead.rfind("1", 0) == 0) return 0;
    return std::atoi(tmux("display-message -p -t " + target_ + " '#{pane_pid}'").c_str());
}

// tmux learns a pane's exit status from SIGCHLD, and marks the pane dead as soon as
// its terminal closes.  On that close it removes the pane's login record through a
// helper, with SIGCHLD at its default action meanwhile, so that a child ending in
// that moment is signalled to nobody: it stays an unreaped zombie and the pane dead
// without a status.  Any program may end in that gap; one under the address
// sanitizer, which takes milliseconds from closing its terminal to its end, often
// does.  A SIGCHLD sent from here has the server look for ended children again, as
// tmux does itself after adding the record.
bool TmuxSession::wait_exit(int& status, int timeout_ms) const {
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        std::istringstream dead(tmux("display-message -p -t " + target_ +
                                     " '#{pane_dead} #{pid} #{pane_dead_status}'"));
        int is_dead = 0, server = 0, code = 0;
        dead >> is_dead >> server;
        if (is_dead == 1) {
            if (dead >> code) {
                status = code;
                return true;
            }
            // No status once the child is reaped: a signal ended it, which tmux
            // names only on the pane's last line.
            static const std::string kSignalled = "Pane is dead (signal ";
            std::string shown = screen();
            size_t at = shown.find(kSignalled);
            if (at != std::string::npos) {
                status = 128 + std::atoi(shown.c_str() + at + kSignalled.size());
                return true;
            }
            if (server > 0) ::kill(server, SIGCHLD);
        }
        sleep_ms(50);
    }
    return false;
}

std::string TmuxSession::pane_flags() const {
    return tmux("display-message -p -t " + target_ +
                " 'cursor=#{cursor_flag} alternate=#{alternate_on} mouse=#{mouse_any_flag}'");
}

std::string TmuxSession::pane_tty() const {
    std::string tty = tmux("display-message -p -t " + target_ + " '#{pane_tty}'");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == ' ')) tty.pop_back();
    return tty;
}

void TmuxSession::signal(int sig) const {
    int p = pid();
    if (p > 0) ::kill(p, sig);
}

}  // namespace tv::e2e
