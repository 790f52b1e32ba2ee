#include "platform/printer_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/critical_error.h"
#include "platform/printer.h"

extern char** environ;

namespace tv::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollStepMs = 5;
constexpr int kCancelStepMs = 20;  // how often a blocked write asks whether to give up

Clock::time_point deadline_after(int ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

int ms_left(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

class PrinterCommand : public FileBackend {
  public:
    // pid -1: no command, fd is a FIFO or a device opened without blocking.
    PrinterCommand(pid_t pid, int fd, const struct sigaction& old_pipe)
        : pid_(pid), fd_(fd), old_pipe_(old_pipe), command_(pid > 0) {}
    ~PrinterCommand() override { close(); }

    int64_t read(void*, size_t) override { return -1; }
    bool seek(int64_t) override { return false; }
    int64_t size() override { return -1; }

    int64_t write(const void* buf, size_t n) override {
        if (fd_ < 0 || failed_) return -1;
        const char* p = static_cast<const char*>(buf);
        size_t done = 0;
        auto deadline = deadline_after(printer_stall_timeout());
        while (done < n) {
            ssize_t put = ::write(fd_, p + done, n - done);
            if (put > 0) {
                done += static_cast<size_t>(put);
                deadline = deadline_after(printer_stall_timeout());
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && errno != EAGAIN) return fail();  // EPIPE: the command is gone
            pollfd pfd{fd_, POLLOUT, 0};
            int left = ms_left(deadline);
            if (left == 0 || printer_wait_cancelled_now()) return fail();  // stalled, given up
            if (::poll(&pfd, 1, std::min(left, kCancelStepMs)) == 0) continue;
            if (pfd.revents & (POLLERR | POLLHUP)) return fail();
        }
        if (!online_checked_) {
            online_checked_ = true;
            if (!reader_took_bytes()) return fail();
        }
        return static_cast<int64_t>(done);
    }

    bool close() override {
        if (fd_ < 0) return ok_;
        if (!failed_ && !drained()) failed_ = true;
        ::close(fd_);
        fd_ = -1;
        // A printer that failed is not waited for: it is ended at once.
        bool finished = failed_ ? end_command() : wait_for_command();
        ok_ = finished && !failed_ && ok_;
        sigaction(SIGPIPE, &old_pipe_, nullptr);
        return ok_;
    }

  private:
    int64_t fail() {
        failed_ = true;
        record_critical_error(kWriteFault);
        return -1;
    }

    // The command is online once the first bytes have left the pipe while it still
    // runs.  A command that stays alive without reading counts as online: the
    // stall timeout of later writes catches it.
    bool reader_took_bytes() {
        auto deadline = deadline_after(printer_stall_timeout());
        while (true) {
            int pending = 0;
            // A device that cannot say what it holds counts as online.
            if (ioctl(fd_, FIONREAD, &pending) != 0 || pending == 0) return true;
            if (command_ && exited()) return false;
            pollfd pfd{fd_, 0, 0};
            if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLERR | POLLHUP))) return false;
            if (ms_left(deadline) == 0) return true;
            if (printer_wait_cancelled_now()) return false;
            ::poll(nullptr, 0, kPollStepMs);
        }
    }

    // Waits until the command has taken every byte: one that ends, or stops
    // taking them for the stall timeout, with bytes left in the pipe has failed.
    bool drained() {
        auto deadline = deadline_after(printer_stall_timeout());
        int last = -1;
        while (true) {
            int pending = 0;
            if (ioctl(fd_, FIONREAD, &pending) != 0 || pending == 0) return true;
            if (command_ && exited()) return false;
            pollfd pfd{fd_, 0, 0};
            if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLERR | POLLHUP))) return false;
            if (pending != last) {
                last = pending;
                deadline = deadline_after(printer_stall_timeout());
            }
            if (ms_left(deadline) == 0 || printer_wait_cancelled_now()) return false;
            ::poll(nullptr, 0, kPollStepMs);
        }
    }

    // Reaps the command if it has ended; its exit status decides ok_.  Whatever it
    // left running in its process group is ended first, while the unreaped shell
    // still holds the group's number.
    bool exited() {
        if (pid_ <= 0) return true;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == 0)
            return false;
        kill(-pid_, SIGKILL);
        int status = 0;
        pid_t r;
        while ((r = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
        }
        ok_ = r == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid_ = -1;
        return true;
    }

    // Waits for the command to finish after the end of its input; one that does
    // not finish within the stall timeout is ended.
    bool wait_for_command() {
        auto deadline = deadline_after(printer_stall_timeout());
        while (!exited()) {
            if (ms_left(deadline) == 0 || printer_wait_cancelled_now()) return end_command();
            ::poll(nullptr, 0, kPollStepMs);
        }
        return ok_;
    }

    // Ends the command and everything it started (its own process group).
    bool end_command() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        return false;
    }

    pid_t pid_;
    int fd_;
    struct sigaction old_pipe_;
    bool command_;  // a command to wait for and end, not a FIFO or a device
    bool online_checked_ = false;
    bool failed_ = false;
    bool ok_ = true;
};

// While a printer is open SIGPIPE is ignored: a reader that goes away makes the
// writes fail with EPIPE instead of ending the program.  The old action is what
// the backend puts back when it closes.
struct sigaction ignore_sigpipe() {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    return old;
}

}  // namespace

std::unique_ptr<FileBackend> open_printer_device(const std::string& path) {
    // Without O_NONBLOCK the open of a FIFO that no program reads would wait for
    // ever; so it fails at once (ENXIO).  A path that cannot be opened is offline.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        record_critical_error(kWriteFault);
        return nullptr;
    }
    return std::make_unique<PrinterCommand>(-1, fd, ignore_sigpipe());
}

std::unique_ptr<FileBackend> start_printer_command(const std::string& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        record_critical_error(kWriteFault);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group keeps terminal signals away from it and lets a stuck
    // command be ended with everything it started.
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[0]);
    if (rc != 0) {
        ::close(ends[1]);
        record_critical_error(kWriteFault);
        return nullptr;
    }
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    // A dying command must not end the program: writes then fail with EPIPE.
    return std::make_unique<PrinterCommand>(pid, ends[1], ignore_sigpipe());
}

}  // namespace tv::platform
