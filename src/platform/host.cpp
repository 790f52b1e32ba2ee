/*
 * Wraps the host's clock, environment, processes, temporary folders and standard streams in small
 * functions that hold no state of their own. Failures come back as nullopt, -1 or an empty string
 * where a function reports them at all.
 */
#include "platform/host.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace tv::platform {

LocalDate today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

LocalTime time_of_day() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<std::string> env(std::string_view name) {
    // The view need not end in a terminator, so getenv() gets a string copy. A variable set to
    // nothing yields an empty string, not nullopt.
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void set_env(std::string_view name, std::string_view value) {
    ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

std::optional<std::string> current_dir() {
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return std::nullopt;
    std::string dir = buf;
    // The root is already "/" and must not become "//".
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::optional<std::string> home_dir() {
    return env("HOME");
}

// Runs the program with no arguments beyond its own path and waits for it to end. The child leaves
// through _exit(), so it does not flush its copy of the parent's stdio buffers.
int run_program(const std::string& path) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so only other errors give
        // up.
        if (errno != EINTR) return -1;
    }
    // 127 is the child's mark for a failed execl(), so a program that itself exits with 127 also
    // gives -1, as does one killed by a signal.
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
    return -1;
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tv::platform

namespace tv::platform {
void write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string make_temp_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tallyvol.XXXXXX";
    // mkdtemp() replaces the X's in place and needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// Removes only a flat folder: unlink() does not take subdirectories, and rmdir() fails while
// anything remains. The empty path from a failed make_temp_folder() is ignored.
void remove_temp_folder(const std::string& path) {
    if (path.empty()) return;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") unlink((path + "/" + n).c_str());
        }
        closedir(d);
    }
    rmdir(path.c_str());
}

void write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
}  // namespace tv::platform
